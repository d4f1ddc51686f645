#include "auth/custom_auth/custom_auth_user_provider.h"

#include <QPointer>

void ZentilDesktopAuthUserSubject::add(ZentilDesktopAuthUser user)
{
    latest_ = user;
    const quint64 sequence = ++sequence_;
    QMetaObject::invokeMethod(
        this, [this, user, sequence] { Q_EMIT published(user, sequence); }, Qt::QueuedConnection);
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
