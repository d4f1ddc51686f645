#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

// Global debounce timers, keyed by a tag: an action waits until its tag has
// had no newer call for the delay; a newer call for the same tag restarts the
// wait and replaces the action.
class FFDebouncer final : public QObject {
    Q_OBJECT

public:
    static FFDebouncer &instance();

    void debounce(const QString &tag, int delayMs, std::function<void()> action);
    // Runs the waiting actions of these tags at once, in the order they were due.
    void flush(const QStringList &tags);
    // Forgets the waiting actions of these tags.
    void cancel(const QStringList &tags);
    bool isWaiting(const QString &tag) const { return waiting_.contains(tag); }

private:
    struct Waiting {
        QTimer *timer = nullptr;
        std::function<void()> action;
    };

    void fire(const QString &tag);

    QHash<QString, Waiting> waiting_;
};
