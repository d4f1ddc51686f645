#include "modal_dialog/modal_list_items/modal_list_items_model.h"

#include "actions/actions.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/ff_dialog.h"
#include "ff/ff_log.h"
#include "modal_dialog/modal_list_items/item_list_entries.h"

#include <QCoro/QCoroFuture>
#include <QLineEdit>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>

namespace {

using DecodedItems = std::optional<QList<ItemsStruct>>;

DecodedItems readItems(const std::optional<Json> &body)
{
    if (!body)
        return std::nullopt;
    try {
        return itemsFromBody(*body);
    } catch (const std::exception &error) {
        qCWarning(lcUi) << "Catalogue not loaded:" << error.what();
        return std::nullopt;
    }
}

} // namespace

QFuture<DecodedItems> itemsFromBodyInBackground(std::optional<Json> body)
{
    auto promise = std::make_shared<QPromise<DecodedItems>>();
    auto shared = std::make_shared<std::optional<Json>>(std::move(body));
    QFuture<DecodedItems> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, shared] {
        promise->addResult(readItems(*shared));
        shared->reset(); // the large reply is freed here, not on the UI thread
        promise->finish();
    });
    return future;
}

void ModalListItemsModel::dispose()
{
    // The fields belong to the dialog's widget tree, which releases them.
    skuSearchField.clear();
    nameSearchField.clear();
    rebuild = [] {};
}

QCoro::Task<> ModalListItemsModel::reloadCatalogue(QPointer<FFDialogContent> dialog)
{
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse response = co_await DirectusDevGroup::getItemsCall.call(token);
    if (!dialog)
        co_return;
    std::optional<Json> body = std::exchange(response.jsonBody, std::nullopt);
    itemsResponse = response;
    // Emptying the catalogue on a failed request would leave the scanner
    // nothing to find until the next good load: the last good one stays.
    if (!response.succeeded())
        co_return;
    QFuture<DecodedItems> reading = itemsFromBodyInBackground(std::move(body));
    DecodedItems items = co_await reading;
    if (!dialog || !items)
        co_return;
    FFAppState::instance().setItemLists(std::move(*items));
    rebuild();
}

QCoro::Task<> ModalListItemsModel::addToCart(QPointer<FFDialogContent> dialog, ItemsStruct item)
{
    const QString sku = item.sku();
    addItemToCart(FFAppState::instance(), sku, item);
    rebuild();
    co_await recalculateAllGlobal();
    if (!dialog)
        co_return;
    rebuild();
    Q_EMIT dialog->closeRequested();
}
