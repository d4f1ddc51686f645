#include "auth/custom_auth/custom_auth_user_provider.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace {

// What a waiter for the deliveries listens to. QCoro resumes through a call
// queued on the signal's sender; `published` can be queued twice before the
// first call runs, and the second would resume a waiter long gone. An object
// of the waiter's own goes with it, and its queued calls with it.
class SettledSignal final : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void reached();
};

} // namespace

void ZentilDesktopAuthUserSubject::add(ZentilDesktopAuthUser user)
{
    latest_ = user;
    const quint64 sequence = ++sequence_;
    QMetaObject::invokeMethod(
        this,
        [this, user, sequence] {
            delivered_ = sequence;
            Q_EMIT published(user, sequence);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> ZentilDesktopAuthUserSubject::settled()
{
    const quint64 target = sequence_;
    if (delivered_ >= target)
        co_return;
    // Every value is delivered once and in order: `reached` fires once.
    SettledSignal settled;
    connect(this, &ZentilDesktopAuthUserSubject::published, &settled,
        [&settled, target](const ZentilDesktopAuthUser &, quint64 sequence) {
            if (sequence == target)
                Q_EMIT settled.reached();
        });
    co_await qCoro(&settled, &SettledSignal::reached);
}

QMetaObject::Connection ZentilDesktopAuthUserSubject::listen(QObject *context, Listener listener)
{
    // The replay is queued like every later value, so the listener sees them in
    // order; values published before it are covered by the replay.
    QMetaObject::invokeMethod(
        context, [listener, user = latest_] { listener(user); }, Qt::QueuedConnection);
    return connect(this, &ZentilDesktopAuthUserSubject::published, context,
        [listener, since = sequence_](const ZentilDesktopAuthUser &user, quint64 sequence) {
            if (sequence > since)
                listener(user);
        });
}

ZentilDesktopAuthUserSubject &zentilDesktopAuthUserSubject()
{
    static auto *subject = new ZentilDesktopAuthUserSubject;
    return *subject;
}

ZentilDesktopAuthUserSubject &zentilDesktopAuthUserStream()
{
    return zentilDesktopAuthUserSubject();
}

#include "custom_auth_user_provider.moc"
