/*
 * Measures memory at start-up: an event filter waits for the window's first paint, then figures
 * from /proc/self/status go to a file and the application ends. The filter sees the paint before
 * the window does, so measuring is put off to a later turn of the event loop. In catalogue mode a
 * timer then polls until the restore is done.
 */
#include "app/first_frame_report.h"

#include "app_state.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

// A figure of /proc/self/status in KiB: "VmRSS" now, "VmHWM" the peak.
qint64 statusKiB(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon keeps a longer name with the same start from matching. "VmRSS:   51234 kB" is
        // cut after the colon, trimmed and split at the space, giving 51234.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class FirstFrameWatcher final : public QObject {
public:
    FirstFrameWatcher(QWidget &window, QString path)
        : QObject(&window)
        , path_(std::move(path))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the paint has been handled and flushed to the window.
            QTimer::singleShot(0, this, [this] { finishWhenAsked(); });
        }
        return false;
    }

private:
    void finishWhenAsked()
    {
        if (qEnvironmentVariable("ZENTIL_REPORT_WHEN") != QLatin1String("catalogue"))
            return finish(QByteArray::number(statusKiB("VmRSS")));
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            // Asks through catalogueRestored because itemLists would start the restore itself and
            // block until it ended, changing what is measured.
            if (!FFAppState::instance().catalogueRestored())
                return;
            poll->stop();
            finish(QByteArray::number(statusKiB("VmRSS")) + ' '
                + QByteArray::number(statusKiB("VmHWM")));
        });
        poll->start(1);
    }

    void finish(const QByteArray &figures)
    {
        QFile out(path_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(figures + '\n');
        // Reached even when the file cannot be opened, so the run still ends.
        QApplication::exit(0);
    }

    QString path_;
    bool seen_ = false;
};

} // namespace

void reportFirstFrameIfAsked(QWidget &window)
{
    const QString path = qEnvironmentVariable("ZENTIL_FIRST_FRAME_REPORT");
    if (!path.isEmpty())
        new FirstFrameWatcher(window, path);
}
