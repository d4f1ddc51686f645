#include "pages/customers/customers_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"

QCoro::Task<> CustomersModel::geCustomerLists(QPointer<QWidget> page)
{
    const QString token = currentAuthenticationToken().value_or(QString());
    const ApiCallResponse reply
        = co_await searchCustomers(FFAppState::instance(), searchText, token);
    if (reply.succeeded() && page)
        rebuild();
}
