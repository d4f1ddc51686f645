/*
 * Sends the typed customer to the back office and reports the outcome in a bar, closing the dialog
 * on success. The body is built from the fields before the wait, so typing during the request does
 * not change what is sent.
 */
#include "modal_dialog/modal_customer_add/modal_customer_add_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"

QCoro::Task<> ModalCustomerAddModel::save(QPointer<FFDialogContent> dialog)
{
    const Json body = newCustomerBody(name, phone, email, FFAppState::instance().company().id());
    // With no token the request still goes out, with an empty string in its place.
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse reply = co_await addCustomer(body, token);
    if (!dialog)
        co_return;
    addResponse = reply;
    // The message goes to the window, so it outlives the dialog.
    if (reply.succeeded()) {
        showSnackBar(dialog, QStringLiteral("Pelanggan baru disimpan"),
            FFTheme::of(dialog).success(), Qt::white);
        Q_EMIT dialog->closeRequested();
        co_return;
    }
    showSnackBar(dialog, QStringLiteral("Gagal menyimpan"), FixedColors::errorRed, Qt::white);
}
