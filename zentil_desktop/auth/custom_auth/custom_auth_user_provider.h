#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The signed-in state as one immutable value.
struct ZentilDesktopAuthUser {
    bool loggedIn = false;
    std::optional<QString> uid;
};

// A replaying single-value source: every new listener first gets the latest
// value, then every later one. Values reach listeners from the event loop,
// after the publisher has finished updating its own state.
class ZentilDesktopAuthUserSubject final : public QObject {
    Q_OBJECT

public:
    ZentilDesktopAuthUserSubject() = default;

    void add(ZentilDesktopAuthUser user);
    const ZentilDesktopAuthUser &value() const { return latest_; }

    // Resolves once every value published so far has reached the listeners:
    // awaited after a sign-in or sign-out, before the screen navigates.
    QCoro::Task<> settled();

    using Listener = std::function<void(const ZentilDesktopAuthUser &)>;
    // The listener lives as long as context does.
    QMetaObject::Connection listen(QObject *context, Listener listener);

Q_SIGNALS:
    void published(const ZentilDesktopAuthUser &user, quint64 sequence);

private:
    ZentilDesktopAuthUser latest_;
    quint64 sequence_ = 0;
    quint64 delivered_ = 0;
};

ZentilDesktopAuthUserSubject &zentilDesktopAuthUserSubject();
ZentilDesktopAuthUserSubject &zentilDesktopAuthUserStream();
