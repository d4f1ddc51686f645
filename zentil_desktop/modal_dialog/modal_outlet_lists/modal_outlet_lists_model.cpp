/*
 * Fetches the outlets for the picker, keeping the raw answer and the list read from it once the
 * dialog is known to be still there, and passes the picked outlet to the app state.
 */
#include "modal_dialog/modal_outlet_lists/modal_outlet_lists_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"

QCoro::Task<> ModalOutletListsModel::loadOutlets(QPointer<QWidget> dialog)
{
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse reply = co_await fetchOutlets(token);
    if (!dialog)
        co_return;
    outletsResponse = reply;
    outlets = pickableOutlets(reply);
}

void ModalOutletListsModel::choose(const OutletChoice &outlet)
{
    chooseActiveOutlet(FFAppState::instance(), outlet);
}
