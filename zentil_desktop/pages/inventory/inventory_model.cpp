#include "pages/inventory/inventory_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"
#include "till/inventory_stocks.h"
#include "till/outlet_lists.h"

#include <QCoro/QCoroFuture>
#include <QLineEdit>

namespace {

void tellLoadFailed(QWidget *page)
{
    showSnackBar(page, QStringLiteral("Gagal mendapatkan data"), FixedColors::errorRed, Qt::white);
}

} // namespace

void InventoryModel::initState(QWidget *)
{
    if (!outletChoice)
        outletChoice = FFAppState::instance().outletActive();
    outletChoiceController = std::make_unique<FormFieldController<QString>>(outletChoice);
}

void InventoryModel::dispose()
{
    // The field belongs to the page's widget tree, which releases it.
    skuField.clear();
}

QCoro::Task<> InventoryModel::openScreen(QPointer<QWidget> page)
{
    if (FFAppState::instance().outletLists().isEmpty()) {
        const QString token = currentAuthenticationToken().value_or(QString());
        ApiCallResponse outlets = co_await fetchOutlets(token);
        if (!page)
            co_return;
        outletsResponse = outlets;
        if (!storeOutletLists(FFAppState::instance(), outlets))
            tellLoadFailed(page);
    }
    co_await getStockLists(page);
}

QCoro::Task<> InventoryModel::getStockLists(QPointer<QWidget> page)
{
    const int load = ++latestLoad_;
    const QString outlet = outletChoice.value_or(QString());
    // The back office refuses an empty outlet filter (400): a till with no
    // outlet yet has no stock to show, which is not a failure.
    if (outlet.isEmpty()) {
        storeStocks(FFAppState::instance(), {});
        co_return;
    }
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse response = co_await fetchStocks(outlet, token);
    // Gone with the page: `this` may no longer be touched.
    if (!page || load != latestLoad_)
        co_return;
    std::optional<Json> body = std::exchange(response.jsonBody, std::nullopt);
    stocksResponse = response;
    if (!response.succeeded()) {
        tellLoadFailed(page);
        co_return;
    }
    ReadRecords<StocksStruct> stocks = co_await stocksFromBodyInBackground(std::move(body));
    if (!page || load != latestLoad_)
        co_return;
    storeStocks(FFAppState::instance(), std::move(stocks.records));
}

QCoro::Task<> InventoryModel::chooseOutlet(QPointer<QWidget> page, std::optional<QString> outletId)
{
    outletChoice = outletId;
    co_await getStockLists(page);
}
