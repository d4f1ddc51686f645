/*
 * Carries out the choices made on the Transactions screen: each one writes its filter to the app
 * state and then loads the orders again. getTransactionList() is the shared last step and takes
 * its filters from the state, so filters set earlier stay in force. The page may close during a
 * request, so its QPointer is tested after the wait and before the page or this model is used.
 */
#include "pages/transactions/transactions_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"
#include "till/outlet_lists.h"
#include "till/transactions_load.h"

namespace {

void tellLoadFailed(QWidget *page)
{
    const FFTheme &theme = FFTheme::of(page);
    showSnackBar(page, QStringLiteral("Error"), theme.secondary(), theme.primaryText());
}

std::optional<QDateTime> localMidnight(std::optional<QDate> day)
{
    if (!day)
        return std::nullopt;
    return QDateTime(*day, QTime(0, 0), Qt::LocalTime);
}

} // namespace

QCoro::Task<> TransactionsModel::openScreen(QPointer<QWidget> page)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Only the milliseconds go: 14:05:09.250 becomes 14:05:09, with the time of day kept, while
    // days picked later stand at midnight.
    const QDateTime today = now.addMSecs(-now.time().msec());
    FFAppState::instance().setFilterDateStart(today);
    FFAppState::instance().setFilterDateEnd(today);
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse outlets = co_await fetchOutlets(token);
    // The page holds this model, so outletsResponse below may be written only while the page
    // lives.
    if (!page)
        co_return;
    outletsResponse = outlets;
    // Without a readable list the drop-down keeps the outlets it had.
    storeOutletLists(FFAppState::instance(), outlets);
    co_await getTransactionList(page);
}

QCoro::Task<> TransactionsModel::getTransactionList(QPointer<QWidget> page)
{
    FFAppState &state = FFAppState::instance();
    const QString token = currentAuthenticationToken().value_or(QString());
    const ApiCallResponse response
        = co_await loadTransactions(state, transactionFilters(state), token);
    if (!page)
        co_return;
    if (!response.succeeded())
        tellLoadFailed(page);
}

QCoro::Task<> TransactionsModel::searchOrderNumber(QPointer<QWidget> page, QString text)
{
    FFAppState::instance().setFilterOrderNumber(text);
    co_await getTransactionList(page);
}

QCoro::Task<> TransactionsModel::pickStartDate(QPointer<QWidget> page, std::optional<QDate> day)
{
    // Closing the picker keeps the earlier pick. If there was none on this visit, the filter is
    // set to no day, replacing the one from openScreen(). The member must be set before the first
    // wait, because the page reads it as soon as this call returns.
    if (day)
        pickedStartDate = localMidnight(day);
    FFAppState::instance().setFilterDateStart(pickedStartDate);
    co_await getTransactionList(page);
}

QCoro::Task<> TransactionsModel::pickEndDate(QPointer<QWidget> page, std::optional<QDate> day)
{
    // The same rule as for the start day: no new pick falls back on the previous one, or on no
    // day.
    if (day)
        pickedEndDate = localMidnight(day);
    FFAppState::instance().setFilterDateEnd(pickedEndDate);
    co_await getTransactionList(page);
}

QCoro::Task<> TransactionsModel::chooseOutlet(QPointer<QWidget> page, QString outletId)
{
    outletChoice = outletId;
    FFAppState::instance().setFilterOutlet(outletId);
    co_await getTransactionList(page);
}
