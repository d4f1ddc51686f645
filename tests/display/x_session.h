#pragma once

// A virtual X display (Xvfb) of its own for one journey, the cashier's hands
// on it (xdotool: real X key and pointer events through the XTEST
// extension), and pictures of its screen (ImageMagick's import).
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace display_test {

// The programs the journeys need that are not found on PATH.
QStringList missingTools();

// The process ends with the test even when the test is killed (a time
// limit), so no X server or till outlives it.
void endWithTheTest(QProcess &process);

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Starts Xvfb on a display number the server picks itself (-displayfd),
    // so journeys running side by side never share one. False with
    // error() set when it did not come up.
    bool start(QSize screen);
    void stop();

    // ":N", for DISPLAY.
    QString name() const { return name_; }
    QString error() const { return error_; }

    // Gives the input focus to the shown window titled `title`, as a
    // window manager would when it maps a new window (none runs here).
    bool focusWindow(const QString &title) const;

    // The cashier's input, as X events.
    bool key(const QString &keys) const;
    bool type(const QString &text) const;
    // As a barcode scanner types: 2 ms between keys, "\r" an Enter (xdotool
    // types "\n" as Linefeed, which no field takes for Enter).
    bool typeAsScanner(const QString &text) const;
    bool click(QPoint global) const;

    // The whole screen as a PNG.
    bool screenshot(const QString &path) const;

private:
    bool xdotool(const QStringList &arguments, int timeoutMs = kToolMs) const;

    // How long one xdotool run may take.
    static constexpr int kToolMs = 20000;

    QProcess server_;
    QString name_;
    QString error_;
};

} // namespace display_test
