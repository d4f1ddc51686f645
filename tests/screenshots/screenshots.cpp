// Draws every screen that exists into PNG files, off screen, so anyone can
// look at the pages without a display: zentil_screenshots OUTDIR
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/nav/nav.h"
#include "my_app.h"
#include "pages/login/login_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QSize kWindow(1280, 800);

void settle(int ms = 50)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void save(const QPixmap &shot, const QDir &out, const QString &name)
{
    const QString path = out.filePath(name + QStringLiteral(".png"));
    if (!shot.save(path))
        qFatal("could not write %s", qPrintable(path));
    qInfo("%s", qPrintable(path));
}

// A dialog over its dimmed window, as the cashier sees it.
QPixmap withDialog(QWidget &window, QDialog &dialog)
{
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 90));
    const QPixmap box = dialog.grab();
    painter.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2, box);
    return shot;
}

QString shownPage(MyApp &app)
{
    QWidget *page = app.router().currentPage();
    return page ? page->objectName() : QString();
}

void shootLoginFlow(MyApp &app, const QDir &out)
{
    save(app.grab(), out, QStringLiteral("01-splash"));
    waitFor([&] { return shownPage(app) == QLatin1String("loginPage"); });
    settle();
    save(app.grab(), out, QStringLiteral("02-login"));

    auto *page = app.router().currentPage();
    page->findChild<QLineEdit *>(QStringLiteral("businessIdField"))->setText(QStringLiteral("DEMO"));
    page->findChild<QLineEdit *>(QStringLiteral("userIdField"))->setText(QStringLiteral("kasir1"));
    page->findChild<QLineEdit *>(QStringLiteral("pinField"))->setText(QStringLiteral("123456"));
    // No back office answers here: the login is refused.
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("signInButton")), Qt::LeftButton);
    QDialog *dialog = nullptr;
    waitFor([&] {
        dialog = page->findChild<QDialog *>(QStringLiteral("alertDialog"));
        return dialog && dialog->isVisible();
    });
    if (dialog) {
        settle();
        save(withDialog(app, *dialog), out, QStringLiteral("03-login-refused"));
        dialog->reject();
    }
}

void shootPages(MyApp &app, const QDir &out)
{
    authManager().signIn(QStringLiteral("screenshot"));
    waitFor([&] { return shownPage(app) != QLatin1String("loginPage"); }, 2000);
    const QList<std::pair<QString, QString>> pages = { { "/pos", "04-pos" },
        { "/printerSetting", "05-printer-setting" }, { "/transactions", "06-transactions" },
        { "/customers", "07-customers" }, { "/inventory", "08-inventory" } };
    for (const auto &[location, name] : pages) {
        app.router().go(location);
        settle();
        save(app.grab(), out, name);
    }
}

void shootDarkLogin(const QDir &out)
{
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(out.path());

    QTemporaryDir data;
    qputenv("ZENTIL_DATA_DIR", data.path().toUtf8());
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    FFTheme::setThemeMode(ThemeMode::Light);
    initializeApplication();
    authManager().signOut();

    MyApp app(AppStateNotifier::instance());
    app.resize(kWindow);
    app.show();
    shootLoginFlow(app, out);
    shootPages(app, out);
    shootDarkLogin(out);
    return 0;
}
