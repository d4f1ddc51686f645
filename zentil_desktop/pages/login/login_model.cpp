/*
 * Carries one sign-in attempt from the three fields either to the "POS" page or to a refusal
 * dialog. The texts are copied before the first wait, and the page pointer is tested after it,
 * because the model dies with the page. The reply goes into whichever member the caller's slot
 * points at, so the button and Enter keep separate results.
 */
#include "pages/login/login_model.h"

#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/ff_alert_dialog.h"
#include "ff/widgets/nav.h"

#include <QLineEdit>

void LoginModel::initState(QWidget *)
{
    passwordVisibility = false;
}

void LoginModel::dispose()
{
    // The fields belong to the screen's widget tree, which releases them.
    businessIdField.clear();
    userIdField.clear();
    pinField.clear();
}

namespace {

QString textOf(const QPointer<QLineEdit> &field)
{
    // A field already destroyed reads as empty text.
    return field ? field->text() : QString();
}

} // namespace

QCoro::Task<> LoginModel::login(QPointer<QWidget> page, ResultSlot slot)
{
    const QString businessId = textOf(businessIdField);
    const QString userId = textOf(userIdField);
    const QString pin = textOf(pinField);
    ApiCallResponse reply = co_await requestLogin(businessId, userId, pin);
    if (!page)
        co_return;
    this->*slot = reply;
    if (loginAccepted(reply)) {
        prepareAuthEvent(page);
        authManager().signIn(loginToken(reply));
        co_await zentilDesktopAuthUserSubject().settled();
        goNamedAuth(page, QStringLiteral("POS"));
    } else {
        // Named locals: GCC 12 mishandles temporaries inside co_await.
        const QString title = QStringLiteral("Gagal mengautentikasi");
        const QString text = QStringLiteral("Silahkan periksa kembali email dan password Anda");
        const QStringList buttons(QStringLiteral("Tutup"));
        co_await showAlertDialog(page, title, text, buttons);
    }
    // The page may have closed during the waits above.
    if (page)
        page->update();
}
