#include "app/first_frame_report.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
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
            QTimer::singleShot(0, this, [this] { finish(); });
        }
        return false;
    }

private:
    void finish()
    {
        QFile out(path_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray::number(residentKiB()) + '\n');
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
