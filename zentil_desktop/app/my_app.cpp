#include "app/my_app.h"

#include "actions/actions.h"
#include "app/app_routes.h"
#include "app/first_frame_report.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "backend/api_requests/sign_in_rejections.h"
#include "ff/core/ff_waits.h"
#include "ff/widgets/ff_alert_dialog.h"
#include "ff/widgets/ff_fonts.h"
#include "ff/widgets/ff_screen_dump.h"
#include "ff/widgets/ff_snackbar.h"
#include "printing/printer_hub.h"
#include "store/store_opening.h"
#include "till/backoffice_setup.h"
#include "till/outbox.h"
#include "till/outbox_sender.h"
#include "till/store_trouble.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Standard controls follow the palette of the mode in force; the screens
// themselves draw with FFTheme.
void applyToolkitTheme(ThemeMode mode)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (mode == ThemeMode::System)
        return;
    const FFTheme &theme = FFTheme::of();
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, theme.primaryBackground());
    palette.setColor(QPalette::WindowText, theme.primaryText());
    palette.setColor(QPalette::Base, theme.secondaryBackground());
    palette.setColor(QPalette::Text, theme.primaryText());
    palette.setColor(QPalette::Button, theme.secondaryBackground());
    palette.setColor(QPalette::ButtonText, theme.primaryText());
    palette.setColor(QPalette::Highlight, theme.primary());
    palette.setColor(QPalette::HighlightedText, theme.info());
    QApplication::setPalette(palette);
}

// Once per start, after the splash: the till's own data was damaged and
// kept aside, or its folder cannot be written.
void tellStoreTrouble(QWidget *window)
{
    const std::optional<StoreTroubleAlert> alert
        = storeTroubleAlert(secure_storage::userStoreOpening());
    if (alert)
        showAlertDialog(window, alert->title, alert->text, { QStringLiteral("Mengerti") });
}

} // namespace

MyApp::MyApp(AppStateNotifier &notifier, QWidget *parent)
    : QWidget(parent)
    , themeMode_(FFTheme::themeMode())
    , notifier_(notifier)
    , router_(createRouter(notifier))
    , outboxSender_(new OutboxSender(Outbox::instance(), this))
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QStringLiteral("Zentil Desktop"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(router_->view());

    // The source replays its latest value, so the first one arrives at once.
    zentilDesktopAuthUserStream().listen(this, [this](const ZentilDesktopAuthUser &user) {
        notifier_.update(user);
        // A new sign-in may be refused again, and is told again; it also
        // sends what was sold under an earlier one.
        if (user.loggedIn) {
            toldSignInRejected_ = false;
            outboxSender_->kick();
        }
    });
    connect(&SignInRejections::instance(), &SignInRejections::rejected, this,
        &MyApp::tellSignInRejected);
    QTimer::singleShot(FFWaits::current().splash, this, [this] {
        notifier_.stopShowingSplashImage();
        // After the page has put its cursor in place, so that closing the
        // message gives the cursor back to it.
        QTimer::singleShot(0, this, [this] { tellStoreTrouble(this); });
    });
}

MyApp::~MyApp() = default;

void MyApp::tellSignInRejected()
{
    if (toldSignInRejected_)
        return;
    toldSignInRejected_ = true;
    showSnackBar(this, QStringLiteral("Sesi login berakhir. Silakan keluar lalu masuk lagi."),
        FixedColors::errorRed, Qt::white);
}

QRect windowPlacement(const QRect &available, QSize preferred)
{
    if (available.width() < preferred.width() || available.height() < preferred.height())
        return available;
    QRect placed(QPoint(), preferred);
    placed.moveCenter(available.center());
    return placed;
}

void showFittingTheScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect available
        = screen ? screen->availableGeometry() : QRect(QPoint(), MyApp::kPreferredWindowSize);
    const QRect placed = windowPlacement(available, MyApp::kPreferredWindowSize);
    window.setGeometry(placed);
    // A screen smaller than the preferred size gets the whole window; a
    // window manager then keeps it maximised, and without one the geometry
    // above already fills the screen.
    if (placed == available && placed.size() != MyApp::kPreferredWindowSize)
        window.showMaximized();
    else
        window.show();
    // The till's one window takes the keyboard at once, so a scanner can type
    // into it without a click first (also where no window manager hands it over).
    window.activateWindow();
}

void initializeApplication()
{
    registerAppFonts();
    FFTheme::initialize();
    applyToolkitTheme(FFTheme::themeMode());
    QCoro::waitFor(authManager().initialize());
    // A sign-in kept from a back office the till no longer knows must not
    // go to whichever address is set next.
    if (!backOfficeConfigured(backOfficeSettings()) && authManager().authenticationToken)
        authManager().signOut();
    QCoro::waitFor(FFAppState::instance().initializePersistedState());
    QCoro::waitFor(Outbox::instance().load(FFAppState::instance().secureStorage));
    chooseDefaultPrinter(FFAppState::instance(), backOfficeSettings().defaultPrinter);
}

int runZentilDesktop(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zentil_desktop"));
    applyBackOfficeSettings(QApplication::arguments());
    initializeApplication();

    MyApp root(AppStateNotifier::instance());
    reportFirstFrameIfAsked(root);
    dumpScreenIfAsked(root, [&root] { return root.router().currentPage(); });
    showFittingTheScreen(root);
    const int code = app.exec();
    ApiManager::instance().closeDown();
    return code;
}
