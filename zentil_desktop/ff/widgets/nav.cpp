/*
 * Keeps a stack of pages in a QStackedWidget and chooses what to show from the requested location
 * and the sign-in state. go() replaces the stack and pushNamed() adds to it, both after resolve()
 * has followed any redirects to "/login" or back to a remembered location. AppStateNotifier holds
 * the user, the splash state and that location; its changed() signal makes refresh() resolve the
 * top location again. The free functions at the end find the router from a widget and hold
 * navigation or notification back around sign-in.
 */
#include "ff/widgets/nav.h"

#include "ff/widgets/ff_progress_indicator.h"
#include "ff/widgets/ff_theme.h"

#include <QLoggingCategory>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcNav, "zentil.nav")

// ---- AppStateNotifier ------------------------------------------------------

AppStateNotifier &AppStateNotifier::instance()
{
    // Lives until the process ends, like the router that listens to it.
    static auto *notifier = new AppStateNotifier;
    return *notifier;
}

void AppStateNotifier::update(const ZentilDesktopAuthUser &newUser)
{
    // Only the same uid on both sides counts as unchanged; two updates in a row without a uid both
    // notify.
    const bool changed = !user || !user->uid || !newUser.uid || *user->uid != *newUser.uid;
    if (!initialUser)
        initialUser = newUser;
    // Stored before the signal, because the router's refresh() reads the notifier while handling
    // it.
    user = newUser;
    if (notifyOnAuthChange && changed)
        Q_EMIT this->changed();
    // One suppression lasts for exactly one update.
    notifyOnAuthChange = true;
}

void AppStateNotifier::stopShowingSplashImage()
{
    showSplashImage = false;
    Q_EMIT changed();
}

QString AppStateNotifier::setRedirectLocationIfUnset(const QString &location)
{
    // The first location wins, so later redirects to "/login" do not replace the page first asked
    // for.
    if (!redirectLocation)
        redirectLocation = location;
    return *redirectLocation;
}

QVariantMap FFParameters::allParams() const
{
    // Where keys clash the later insert wins: extraMap over query parameters, and those over path
    // parameters.
    QVariantMap all;
    for (auto it = pathParameters.cbegin(); it != pathParameters.cend(); ++it)
        all.insert(it.key(), it.value());
    for (auto it = queryParameters.cbegin(); it != queryParameters.cend(); ++it)
        all.insert(it.key(), it.value());
    all.insert(extraMap);
    return all;
}

// ---- FFRouter ----------------------------------------------------------------

namespace {

const char *const kRouterProperty = "ffRouter";

QString pathOf(const QString &location)
{
    return location.section(QLatin1Char('?'), 0, 0);
}

FFParameters parametersOf(const QString &location)
{
    FFParameters params;
    // Takes everything after the first question mark, so "/a?x=1?2" yields "x=1?2"; without one
    // the query is empty.
    const QUrlQuery query(location.section(QLatin1Char('?'), 1));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        params.queryParameters.insert(key, value);
    return params;
}

QWidget *makeLoadingPage()
{
    // Made without a parent; rebuild() puts it into the entry's frame.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("loading"));
    auto *layout = new QVBoxLayout(page);
    auto *indicator = new FFCircularProgressIndicator(50, FFTheme::of(page).primary(), page);
    indicator->setObjectName(QStringLiteral("loadingIndicator"));
    layout->addWidget(indicator, 0, Qt::AlignCenter);
    return page;
}

} // namespace

// One level of the stack. The frame stays the same for the entry's life, while rebuild() may swap
// the page inside it; type records which kind of page that is.
struct FFRouter::Entry {
    QString location;
    QWidget *frame = nullptr; // owned by the stack view; holds the shown page
    QByteArray type;
    QPointer<QWidget> page;
};

FFRouter::FFRouter(AppStateNotifier &notifier, QList<FFRoute> routes,
    const QString &initialLocation, QObject *parent)
    : QObject(parent)
    , notifier_(notifier)
    , routes_(std::move(routes))
    , view_(new QStackedWidget)
{
    view_->setObjectName(QStringLiteral("router"));
    view_->setProperty(kRouterProperty, QVariant::fromValue<QObject *>(this));
    connect(&notifier_, &AppStateNotifier::changed, this, &FFRouter::refresh);
    // Builds the first page at once, so the view and the routes, at least one of them, must be in
    // place. Its locationChanged comes before a caller can connect.
    go(initialLocation);
}

FFRouter::~FFRouter()
{
    // Frees the entries alone; their frames and pages are children of the view and go with it.
    qDeleteAll(stack_);
    delete view_;
}

QWidget *FFRouter::view() const
{
    return view_;
}

FFRouter *FFRouter::of(const QWidget *context)
{
    // The nearest ancestor carrying the property wins; a widget outside a router's view gives
    // null.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *router
            = qobject_cast<FFRouter *>(w->property(kRouterProperty).value<QObject *>()))
            return router;
    }
    return nullptr;
}

const FFRoute &FFRouter::routeFor(const QString &location) const
{
    const QString path = pathOf(location);
    // Paths must match exactly; the query is ignored. The result refers into routes_.
    for (const FFRoute &route : routes_) {
        if (route.path == path)
            return route;
    }
    // A location matching no route shows the page of "/".
    for (const FFRoute &route : routes_) {
        if (route.path == QLatin1String("/"))
            return route;
    }
    return routes_.first();
}

std::optional<QString> FFRouter::redirect(const FFRoute &route, const QString &location)
{
    if (notifier_.shouldRedirect()) {
        // Relies on shouldRedirect() being true only while a location is remembered. It is copied
        // and then cleared, so it is followed once.
        const QString remembered = *notifier_.getRedirectLocation();
        notifier_.clearRedirectLocation();
        return remembered;
    }
    if (route.requireAuth && !notifier_.loggedIn()) {
        notifier_.setRedirectLocationIfUnset(location);
        return QStringLiteral("/login");
    }
    return std::nullopt;
}

QString FFRouter::resolve(QString location)
{
    // Each new location is checked in turn, since it may redirect again. Signed out, a protected
    // "/a" is remembered and becomes "/login", where the next hop stops if that route needs no
    // sign-in. The limit ends redirects that circle.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        const auto next = redirect(routeFor(location), location);
        if (!next || *next == location)
            return location;
        location = *next;
    }
    qCWarning(lcNav) << "too many redirects, staying at" << location;
    return location;
}

QString FFRouter::pathOfName(const QString &name) const
{
    for (const FFRoute &route : routes_) {
        if (route.name == name)
            return route.path;
    }
    return {};
}

void FFRouter::go(const QString &location)
{
    // Resolved into a copy before the stack is emptied, so a location belonging to an entry freed
    // below does no harm.
    const QString target = resolve(location);
    for (Entry *entry : std::as_const(stack_)) {
        // Later: the page may be the sender of the signal that brought us here.
        view_->removeWidget(entry->frame);
        entry->frame->deleteLater();
        delete entry;
    }
    stack_.clear();
    push(target);
}

void FFRouter::goNamed(const QString &name)
{
    const QString path = pathOfName(name);
    if (path.isEmpty()) {
        qCWarning(lcNav) << "no route named" << name;
        return;
    }
    go(path);
}

void FFRouter::pushNamed(const QString &name)
{
    const QString path = pathOfName(name);
    if (path.isEmpty()) {
        qCWarning(lcNav) << "no route named" << name;
        return;
    }
    push(resolve(path));
}

void FFRouter::push(const QString &location)
{
    auto *entry = new Entry { .location = location, .frame = new QWidget };
    entry->frame->setObjectName(QStringLiteral("routeFrame"));
    auto *layout = new QVBoxLayout(entry->frame);
    layout->setContentsMargins(0, 0, 0, 0);
    view_->addWidget(entry->frame);
    // The entry joins the stack before its page is built, so code asking for location() meanwhile
    // gets the new one. The frame is made current only once it holds a page.
    stack_.append(entry);
    rebuild(*entry);
    view_->setCurrentWidget(entry->frame);
    Q_EMIT locationChanged(location);
}

void FFRouter::pop()
{
    if (!canPop())
        return;
    // canPop() must leave at least one entry below, as last() is read right after.
    Entry *top = stack_.takeLast();
    view_->removeWidget(top->frame);
    top->frame->deleteLater();
    delete top;
    view_->setCurrentWidget(stack_.last()->frame);
    Q_EMIT locationChanged(location());
}

QString FFRouter::location() const
{
    return stack_.isEmpty() ? QString() : stack_.last()->location;
}

QString FFRouter::routeName() const
{
    return stack_.isEmpty() ? QString() : routeFor(location()).name;
}

QWidget *FFRouter::currentPage() const
{
    return stack_.isEmpty() ? nullptr : stack_.last()->page.data();
}

void FFRouter::rebuild(Entry &entry)
{
    FFPage page = notifier_.loading()
        ? FFPage { "loading", makeLoadingPage }
        : routeFor(entry.location).builder(parametersOf(entry.location));
    // create() has not run yet, so when the type is unchanged no page is made and the one on
    // screen keeps its state.
    if (entry.page && page.type == entry.type)
        return;
    if (entry.page) {
        // Hidden at once because deletion waits for the event loop; the old page may be what set
        // off this rebuild.
        entry.page->hide();
        entry.page->deleteLater();
    }
    entry.type = page.type;
    entry.page = page.create();
    entry.page->setParent(entry.frame);
    entry.frame->layout()->addWidget(entry.page);
    entry.page->show();
}

void FFRouter::rebuildAll()
{
    // Pages below the top are brought up to date too, so pop() can show them as they are.
    for (Entry *entry : std::as_const(stack_))
        rebuild(*entry);
}

void FFRouter::refresh()
{
    if (stack_.isEmpty())
        return;
    const QString current = location();
    const QString target = resolve(current);
    // Only the top location decides. A redirect drops the whole stack, while an unchanged location
    // keeps every level.
    if (target != current)
        go(target);
    else
        rebuildAll();
}

// ---- Navigation around sign-in ----------------------------------------------

void goNamedAuth(const QPointer<QWidget> &context, const QString &name)
{
    // The context may have been deleted while sign-in was under way; the QPointer is then null and
    // nothing happens.
    FFRouter *router = context ? FFRouter::of(context) : nullptr;
    // A remembered location takes precedence over the named route.
    if (!router || router->notifier().redirectLocation)
        return;
    router->goNamed(name);
}

void prepareAuthEvent(const QWidget *context)
{
    FFRouter *router = FFRouter::of(context);
    if (!router || router->notifier().redirectLocation)
        return;
    // Silences the next update(), leaving the move to goNamedAuth(). With a location remembered
    // the signal must go out, since refresh() is what follows it.
    router->notifier().notifyOnAuthChange = false;
}

void clearRedirectLocation(const QWidget *context)
{
    if (FFRouter *router = FFRouter::of(context))
        router->notifier().clearRedirectLocation();
}
