#pragma once

#include "auth/custom_auth/custom_auth_user_provider.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QStackedWidget;
class QWidget;

// Where sign-in changes and the start-up splash reach navigation.
class AppStateNotifier final : public QObject {
    Q_OBJECT

public:
    AppStateNotifier() = default;
    static AppStateNotifier &instance();

    std::optional<ZentilDesktopAuthUser> initialUser;
    std::optional<ZentilDesktopAuthUser> user;
    bool showSplashImage = true;
    std::optional<QString> redirectLocation;
    bool notifyOnAuthChange = true;

    bool loggedIn() const { return user && user->loggedIn; }
    bool loading() const { return !user || showSplashImage; }
    bool shouldRedirect() const { return loggedIn() && redirectLocation.has_value(); }

    void update(const ZentilDesktopAuthUser &newUser);
    void stopShowingSplashImage();
    QString setRedirectLocationIfUnset(const QString &location);
    void clearRedirectLocation() { redirectLocation.reset(); }
    std::optional<QString> getRedirectLocation() const { return redirectLocation; }

Q_SIGNALS:
    void changed();
};

// What a route hands the page builder. No route of this application takes
// parameters, but the location's query is kept for completeness.
struct FFParameters {
    QMap<QString, QString> pathParameters;
    QMap<QString, QString> queryParameters;
    QVariantMap extraMap;

    QVariantMap allParams() const;
};

// A page as a route builds it: the type decides whether a rebuild keeps the
// shown widget (same type) or replaces it (another type).
struct FFPage {
    QByteArray type;
    std::function<QWidget *()> create;
};

struct FFRoute {
    QString name;
    QString path;
    bool requireAuth = false;
    std::function<FFPage(const FFParameters &)> builder;
};

// A stack of pages driven by locations, with the sign-in redirect and a
// loading indicator while the sign-in state is not yet known.
class FFRouter final : public QObject {
    Q_OBJECT

public:
    FFRouter(AppStateNotifier &notifier, QList<FFRoute> routes,
        const QString &initialLocation = QStringLiteral("/"), QObject *parent = nullptr);
    ~FFRouter() override;

    QWidget *view() const;
    AppStateNotifier &notifier() const { return notifier_; }

    // Replaces the whole stack with the location (after redirects).
    void go(const QString &location);
    void goNamed(const QString &name);
    void pushNamed(const QString &name);
    void pop();
    bool canPop() const { return stack_.size() > 1; }

    QString location() const;
    QString routeName() const;
    // The widget shown for the top of the stack (the page or the indicator).
    QWidget *currentPage() const;
    // Re-runs the redirect of the current location and rebuilds the pages.
    void refresh();

    static FFRouter *of(const QWidget *context);
    static constexpr int kMaxRedirects = 5;

Q_SIGNALS:
    void locationChanged(const QString &location);

private:
    struct Entry;
    const FFRoute &routeFor(const QString &location) const;
    QString resolve(QString location);
    std::optional<QString> redirect(const FFRoute &route, const QString &location);
    QString pathOfName(const QString &name) const;
    void push(const QString &location);
    void rebuild(Entry &entry);
    void rebuildAll();

    AppStateNotifier &notifier_;
    QList<FFRoute> routes_;
    QStackedWidget *view_;
    QList<Entry *> stack_;
};

// Navigation around sign-in, as the screens use it.
void goNamedAuth(const QPointer<QWidget> &context, const QString &name);
void prepareAuthEvent(const QWidget *context);
void clearRedirectLocation(const QWidget *context);
