#pragma once

// One journey of a cashier on the real application: a virtual display, a
// new till on it, X input only, and a picture of every step in
// display-screenshots/<journey>/NN-step.png (with the screen dump of
// that moment beside it as NN-step.json).
#include "display/demo_data.h"
#include "display/real_till.h"
#include "display/snapshot.h"
#include "display/x_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace display_test {

class Journey : public ::testing::Test {
protected:
    // For what crosses the wire; kQuickMs for what happens at once.
    static constexpr int kWaitMs = 20000;
    static constexpr int kQuickMs = 4000;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts the display and the till on it; fails the test when either
    // does not come up. Use under ASSERT_NO_FATAL_FAILURE.
    void open(QSize screen = QSize(1366, 768), bool darkMode = false, bool backOfficeSet = true);
    // Gives the main window the input focus, as a window manager would
    // when it is shown or a window over it goes (none runs here).
    void focusMainWindow();
    // open(), the sign-in by keyboard and the first outlet by mouse: a
    // till ready to sell. Use under ASSERT_NO_FATAL_FAILURE.
    void openSignedIn(QSize screen = QSize(1366, 768), bool darkMode = false);
    // Kills the till and starts it again on the same till folder and
    // display, without handing it the input focus: what a crash and a
    // restart leave. Use under ASSERT_NO_FATAL_FAILURE.
    void crashAndRestart();
    // Closes the till as the cashier would and starts it again on the same
    // till folder and display, without handing it the input focus. Use
    // under ASSERT_NO_FATAL_FAILURE.
    void restart();
    // restart(), with `change` done to the till's data folder while it is
    // closed. Use under ASSERT_NO_FATAL_FAILURE.
    void restartChangingData(const std::function<void(const QString &dataFolder)> &change);

    // The newest dump (waits for the first one).
    Snapshot latest();
    // Waits for a dump written after the last input in which `done` holds.
    ::testing::AssertionResult waitUntil(const QString &what,
        const std::function<bool(const Snapshot &)> &done, int timeoutMs = kWaitMs);
    // A dump written well after the last input: for checks that something
    // did not happen.
    Snapshot settle();

    // A picture of the screen and the dump, numbered in order; the
    // picture's path.
    QString step(const QString &name);

    // X input.
    void key(const QString &keys);
    void type(const QString &text);
    // Each code and its Enter, as fast as a barcode scanner sends them.
    void scanAsScanner(const QStringList &codes);
    // A click on the centre of the widget named `name` as last shown.
    ::testing::AssertionResult clickOn(const QString &name);
    void clickAt(QPoint global);

    // The login screen filled in and sent with the keyboard alone.
    void signInWithKeyboard();
    // "Pilih" of an outlet row with the mouse; waits for the picker to close.
    void chooseOutletByMouse(int row);

    // Whether the summary shows `totals`, and what it shows when not.
    static ::testing::AssertionResult showsTotals(const Snapshot &shown, const Totals &totals);
    // The text of the first label drawn inside the widget named `container`.
    static QString labelInside(const Snapshot &shown, const QString &container);

    QString infoText(const char *key) const;
    const Json &backOfficeInfo() const { return info_; }
    const DemoData &demo() const { return *demo_; }
    QString screenshotFolder() const { return folder_; }
    QString settingsFile() const;
    // The jobs the till's file printer has written, oldest first.
    QList<QByteArray> printedReceipts() const;

private:
    void markInput();
    void startAgain();

    static inline Json info_;
    static inline std::optional<DemoData> demo_;
    static inline QString demoError_;

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<RealTill> till_;
    TillOptions tillOptions_;
    QString folder_;
    int steps_ = 0;
    int restarts_ = 0;
    qint64 inputSeq_ = 0;
};

} // namespace display_test
