// Draws every screen that exists into PNG files, off screen, so anyone can
// look at the pages without a display: zentil_screenshots OUTDIR
#include "app/my_app.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/core/json.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/nav.h"
#include "modal_dialog/modal_list_items/item_list_model.h"
#include "modal_dialog/modal_list_items/modal_list_items_widget.h"
#include "modal_dialog/modal_order_detail/modal_order_detail_widget.h"
#include "pages/login/login_widget.h"
#include "pages/transactions/order_list_model.h"
#include "pages/transactions/order_list_view.h"
#include "pages/transactions/transactions_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QSize kWindow(1280, 800);

// Runs the event loop for at least ms milliseconds, so that queued layouts, timers and replies are
// handled before the next grab or click. A plain sleep would leave them all waiting.
void settle(int ms = 50)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The condition is tested before the first pass, so one that already holds costs no time. It runs
// again on each pass and must therefore be cheap and harmless to repeat.
bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // One last test counts a condition that came true during the final pass. False therefore means
    // it still did not hold when time ran out, and most callers go on and shoot what is there.
    return done();
}

void save(const QPixmap &shot, const QDir &out, const QString &name)
{
    const QString path = out.filePath(name + QStringLiteral(".png"));
    // qFatal ends the program, so a run that reaches its end has written each picture it tried to
    // save.
    if (!shot.save(path))
        qFatal("could not write %s", qPrintable(path));
    qInfo("%s", qPrintable(path));
}

QString shownPage(MyApp &app)
{
    QWidget *page = app.router().currentPage();
    // With no current page the name is empty. That differs from every page name, so a test for
    // "not loginPage" holds in that state too.
    return page ? page->objectName() : QString();
}

// The window with whatever dialog is open over it.
void shootWindow(MyApp &app, const QDir &out, const QString &name)
{
    settle(300);
    save(app.grab(), out, name);
}

// Widgets closed earlier wait here for a deletion that needs a running event
// loop: the one meant is the visible one.
template <typename T = QWidget> T *visibleNamed(MyApp &app, const QString &name)
{
    for (T *candidate : app.findChildren<T *>(name)) {
        if (candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// An alert's buttons share their names with those of any other alert:
// they are looked for inside the one meant.
void clickNamedIn(QWidget *parent, const QString &name)
{
    // A missing button only warns: the run goes on, and the later pictures show the window as it
    // was without the click.
    if (auto *button = parent->findChild<QAbstractButton *>(name))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        qWarning("no %s to click", qPrintable(name));
}

// Searches the whole window and takes the first match, so it suits names that belong to one button
// at a time.
void clickNamed(MyApp &app, const QString &name)
{
    clickNamedIn(&app, name);
}

// Needs a signed-out application whose window was just shown. The splash is grabbed before any
// event is handled here, because the first pass of the loop may already move the router on to the
// login page.
void shootLoginFlow(MyApp &app, const QDir &out)
{
    save(app.grab(), out, QStringLiteral("01-splash"));
    waitFor([&] { return shownPage(app) == QLatin1String("loginPage"); });
    settle();
    save(app.grab(), out, QStringLiteral("02-login"));

    auto *page = app.router().currentPage();
    page->findChild<QLineEdit *>(QStringLiteral("businessIdField"))
        ->setText(QStringLiteral("DEMO"));
    page->findChild<QLineEdit *>(QStringLiteral("userIdField"))->setText(QStringLiteral("kasir1"));
    page->findChild<QLineEdit *>(QStringLiteral("pinField"))->setText(QStringLiteral("123456"));
    // No back office answers here: the login is refused.
    QTest::mouseClick(
        page->findChild<QAbstractButton *>(QStringLiteral("signInButton")), Qt::LeftButton);
    QWidget *alert = nullptr;
    if (waitFor([&] {
            return (alert = visibleNamed(app, QStringLiteral("alertDialog"))) != nullptr;
        })) {
        shootWindow(app, out, QStringLiteral("03-login-refused"));
        clickNamedIn(alert, QStringLiteral("alertButton0"));
        // The refusal has to be gone before the pages are shot, or it would lie over them.
        waitFor([&] { return openDialog(&app) == nullptr; });
    }
}

void shootPages(MyApp &app, const QDir &out)
{
    // Signs in directly with a fixed token text, since the form was just refused. The pages are
    // then drawn without data from a back office.
    authManager().signIn(QStringLiteral("screenshot"));
    waitFor([&] { return shownPage(app) != QLatin1String("loginPage"); }, 2000);
    // Each route is paired with its file name. The number prefixes put the files in reading order,
    // which is not always shooting order: 19 is taken after 20 to 22.
    const QList<std::pair<QString, QString>> pages = { { "/pos", "04-pos" },
        { "/printerSetting", "05-printer-setting" }, { "/transactions", "06-transactions" },
        { "/customers", "07-customers" }, { "/inventory", "08-inventory" } };
    for (const auto &[location, name] : pages) {
        app.router().go(location);
        settle();
        save(app.grab(), out, name);
    }
}

// A widget that does not exist yet and one that is still hidden both count as not there, so this
// can be called right after the click that creates it.
bool waitForNamed(MyApp &app, const QString &name)
{
    return waitFor([&] {
        auto *w = app.findChild<QWidget *>(name);
        return w && w->isVisible();
    });
}

// Closes one dialog, and does nothing but settle when none is open. The settling lets the close
// take effect, so that a following openDialog() no longer finds the same one.
void closeDialog(MyApp &app)
{
    if (FFModalBarrier *barrier = openDialog(&app))
        barrier->close();
    settle();
}

// Needs the POS screen, where the scanner field lives. setText replaces whatever the field held,
// so codes never run together, and Return submits each one before the next is set.
void scanCodes(MyApp &app, const QStringList &codes)
{
    auto *scanner = app.findChild<QLineEdit *>(QStringLiteral("scannerField"));
    for (const QString &code : codes) {
        scanner->setText(code);
        QTest::keyClick(scanner, Qt::Key_Return);
    }
}

// Today's first order in Transaksi, its detail and its cancel; back on the
// POS screen after.
void shootOrderDetail(MyApp &app, const QDir &out)
{
    // Whatever an earlier step left open would take the clicks.
    while (openDialog(&app))
        closeDialog(app);
    app.router().go(QStringLiteral("/transactions"));
    // The rows are items of one list view, not widgets of their own.
    TransactionsWidget *page = nullptr;
    if (!waitFor([&] {
            page = visibleNamed<TransactionsWidget>(app, QStringLiteral("transactionsPage"));
            return page && page->shownRowCount() > 0;
        })) {
        qWarning("no order to open in the transactions list");
        return;
    }
    // visualRect() below depends on the finished layout of the list; without this pause the click
    // could land beside the row.
    settle();
    OrderListView *list = page->orderList();
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(page->rows()->index(0)).center());
    // The dialog exists before its data does. Waiting for the response keeps a half-filled detail
    // out of the picture.
    waitFor([&] {
        auto *detail = app.findChild<ModalOrderDetailWidget *>();
        return detail && detail->model().orderDetailResponse.has_value();
    });
    shootWindow(app, out, QStringLiteral("20-order-detail"));
    clickNamed(app, QStringLiteral("cancelOrderButton"));
    QWidget *alert = nullptr;
    if (waitFor([&] {
            return (alert = visibleNamed(app, QStringLiteral("alertDialog"))) != nullptr;
        })) {
        shootWindow(app, out, QStringLiteral("21-order-cancel-question"));
        // Button 1 confirms the cancel, whereas the sign-out question below is declined with
        // button 0.
        clickNamedIn(alert, QStringLiteral("alertButton1"));
        // The order counts as cancelled once the visible status label says so; only then does
        // picture 22 differ from picture 20.
        waitFor([&] {
            auto *status = visibleNamed<QLabel>(app, QStringLiteral("status"));
            return status && status->text() == QLatin1String("cancel");
        });
        shootWindow(app, out, QStringLiteral("22-order-cancelled"));
    }
    closeDialog(app);
    app.router().go(QStringLiteral("/pos"));
    settle(1000);
}

// A sale against a real back office: the outlet choice, the catalogue, the
// cart with a discount, and each dialog of the POS screen.
void shootSale(MyApp &app, const QDir &out, const Json &info)
{
    // Replaces the made-up sign-in of shootPages() with a real cashier token. Clearing the active
    // outlet makes the POS page ask for one by itself, so nothing is clicked to open the picker.
    // If it does not appear in ten seconds, the whole sale is skipped.
    authManager().signIn(jsonText(&info["cashier_token"]));
    FFAppState::instance().setOutletActive(QString());
    app.router().go(QStringLiteral("/pos"));
    if (!waitForNamed(app, QStringLiteral("chooseOutletButton0")))
        return;
    shootWindow(app, out, QStringLiteral("10-outlet-picker"));
    clickNamed(app, QStringLiteral("chooseOutletButton0"));
    settle(1000);

    clickNamed(app, QStringLiteral("openCatalogueButton"));
    // The picker opens before its rows arrive, and addToCart(0) below needs a first row.
    waitFor([&] {
        auto *picker = app.findChild<ModalListItemsWidget *>();
        return picker && picker->rows()->rowCount() > 0;
    });
    shootWindow(app, out, QStringLiteral("11-item-picker"));
    if (auto *picker = app.findChild<ModalListItemsWidget *>())
        picker->addToCart(0);
    settle();

    // RTB-001 comes twice, so the cart picture also covers a repeated code: five scans of four
    // different codes.
    scanCodes(app, { "MIE-001", "RTB-001", "RTB-001", "AIR-001", "ESJ-001" });
    shootWindow(app, out, QStringLiteral("12-pos-cart"));
    scanCodes(app, { "TIDAK-ADA" });
    shootWindow(app, out, QStringLiteral("13-pos-not-found"));

    clickNamed(app, QStringLiteral("discountButton"));
    waitForNamed(app, QStringLiteral("chooseDiscountButton0"));
    shootWindow(app, out, QStringLiteral("14-discount"));
    clickNamed(app, QStringLiteral("chooseDiscountButton0"));
    settle(500);
    shootWindow(app, out, QStringLiteral("15-pos-discounted"));

    // From here to the success page each click acts on the state the one before left: a quick
    // amount that is too small, then the second tab, a channel on it, and the payment itself.
    // Moving a step changes every later picture.
    clickNamed(app, QStringLiteral("payButton"));
    shootWindow(app, out, QStringLiteral("16-payment"));
    clickNamed(app, QStringLiteral("quickAmount1"));
    shootWindow(app, out, QStringLiteral("16a-payment-short"));
    clickNamed(app, QStringLiteral("tab1"));
    clickNamed(app, QStringLiteral("channelButton3"));
    shootWindow(app, out, QStringLiteral("16b-payment-non-cash"));
    clickNamed(app, QStringLiteral("payNowButton2"));
    if (waitForNamed(app, QStringLiteral("checkoutSuccess")))
        shootWindow(app, out, QStringLiteral("16c-checkout-success"));
    closeDialog(app);
    clickNamed(app, QStringLiteral("menuButton"));
    waitForNamed(app, QStringLiteral("drawerHeader"));
    shootWindow(app, out, QStringLiteral("17-drawer"));
    closeDialog(app);
    clickNamed(app, QStringLiteral("outletButton"));
    waitForNamed(app, QStringLiteral("chooseOutletButton0"));
    shootWindow(app, out, QStringLiteral("18-outlet-button"));
    closeDialog(app);

    shootOrderDetail(app, out);

    clickNamed(app, QStringLiteral("signOutButton"));
    QWidget *confirm = nullptr;
    if (waitFor([&] {
            return (confirm = visibleNamed(app, QStringLiteral("alertDialog"))) != nullptr;
        })) {
        shootWindow(app, out, QStringLiteral("19-sign-out"));
        // "Batal": the cashier stays signed in.
        clickNamedIn(confirm, QStringLiteral("alertButton0"));
        waitFor([&] { return openDialog(&app) == nullptr; });
    }
}

// Gives null when the variable is unset, the file cannot be opened or its text does not parse.
// main() takes null to mean that there is no back office and leaves the sale out.
Json backOfficeInfo()
{
    QFile file(qEnvironmentVariable("ZENTIL_BACKOFFICE_INFO"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseJson(QString::fromUtf8(file.readAll())).value_or(Json {});
}

void shootDarkLogin(const QDir &out)
{
    // The theme is global, so it is switched before the widget is built and put back at the end;
    // otherwise the sale pictures would come out dark.
    FFTheme::setThemeMode(ThemeMode::Dark);
    LoginWidget login;
    login.resize(kWindow);
    login.show();
    settle();
    save(login.grab(), out, QStringLiteral("09-login-dark"));
    FFTheme::setThemeMode(ThemeMode::Light);
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication reads the platform when it is constructed, so this must come first. A value
    // already set wins, which lets the run be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(out.path());

    // Declared before the window, so the directory is removed only after the window is destroyed.
    // The variable is set before initializeApplication() so that start-up can already see it.
    QTemporaryDir data;
    qputenv("ZENTIL_DATA_DIR", data.path().toUtf8());
    const Json info = backOfficeInfo();
    // Points at a local port where no back office is expected, which is what makes the login of
    // the first pictures fail. The real address replaces it only after the offline pictures are
    // done.
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    FFTheme::setThemeMode(ThemeMode::Light);
    initializeApplication();
    // The login flow waits for the login page, so no earlier sign-in may remain.
    authManager().signOut();

    MyApp app(AppStateNotifier::instance());
    app.resize(kWindow);
    app.show();
    shootLoginFlow(app, out);
    shootPages(app, out);
    shootDarkLogin(out);
    if (!info.is_null()) {
        backOfficeSettings().baseUrl = jsonText(&info["base_url"]);
        backOfficeSettings().loginFlowId = jsonText(&info["login_flow_id"]);
        backOfficeSettings().stockFlowId = jsonText(&info["stock_flow_id"]);
        shootSale(app, out, info);
    }
    return 0;
}
