/*
 * Keeps a timer and an action per tag, in an entry that exists only while the tag waits. Timeout
 * and flush both run the action through fire; cancel drops the entry unrun.
 */
#include "ff/widgets/ff_debounce.h"

#include <QTimer>

#include <algorithm>

FFDebouncer &FFDebouncer::instance()
{
    static auto *debouncer = new FFDebouncer;
    return *debouncer;
}

void FFDebouncer::debounce(const QString &tag, int delayMs, std::function<void()> action)
{
    // Creates an empty entry for a new tag, recognised by its null timer.
    Waiting &waiting = waiting_[tag];
    if (!waiting.timer) {
        waiting.timer = new QTimer(this);
        waiting.timer->setSingleShot(true);
        connect(waiting.timer, &QTimer::timeout, this, [this, tag] { fire(tag); });
    }
    waiting.action = std::move(action);
    // Starting a running timer again restarts its full delay.
    waiting.timer->start(delayMs);
}

void FFDebouncer::flush(const QStringList &tags)
{
    QStringList due;
    for (const QString &tag : tags) {
        if (waiting_.contains(tag))
            due << tag;
    }
    // The one due last is the newest edit, so it runs last and wins.
    std::sort(due.begin(), due.end(), [this](const QString &a, const QString &b) {
        return waiting_[a].timer->remainingTime() < waiting_[b].timer->remainingTime();
    });
    for (const QString &tag : due)
        fire(tag);
}

void FFDebouncer::cancel(const QStringList &tags)
{
    for (const QString &tag : tags) {
        const Waiting waiting = waiting_.take(tag);
        if (waiting.timer)
            waiting.timer->deleteLater();
    }
}

void FFDebouncer::fire(const QString &tag)
{
    // Taken out first: the action may debounce the same tag again.
    Waiting waiting = waiting_.take(tag);
    // Reached when flush was given a tag twice, or an earlier action cancelled it.
    if (!waiting.timer)
        return;
    // Not deleted directly, as this may be running inside the timer's own timeout signal.
    waiting.timer->deleteLater();
    if (waiting.action)
        waiting.action();
}
