/*
 * Searches customers by the typed text, with the current token or an empty one.
 */
#include "pages/customers/customers_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"

QCoro::Task<> CustomersModel::geCustomerLists()
{
    const QString token = currentAuthenticationToken().value_or(QString());
    co_await searchCustomers(FFAppState::instance(), searchText, token);
}
