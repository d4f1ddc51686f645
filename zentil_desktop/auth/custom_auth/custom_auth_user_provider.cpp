#include "auth/custom_auth/custom_auth_user_provider.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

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
    while (delivered_ < target)
        co_await qCoro(this, &ZentilDesktopAuthUserSubject::published);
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
