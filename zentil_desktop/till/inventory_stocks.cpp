/*
 * Turns a stock reply's body into records off the calling thread and derives from each record the
 * texts and picture address of its row. A request is built from the outlet's query and returns the
 * raw reply; a body handed over for background reading goes through readStocks, and the finished
 * list is placed in the app state by a separate call. The name and SKU helpers return references
 * into the record or to one shared empty text, so filtering the whole list copies no strings.
 */
#include "till/inventory_stocks.h"

#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "till/read_in_background.h"

#include <exception>

namespace {

// A function-local static gives the helpers that return references something that outlives the
// call; a temporary QString would leave them dangling.
const QString &emptyText()
{
    static const QString empty;
    return empty;
}

// The result refers into `text` when it holds a value, so it is valid only as long as the record
// behind it.
const QString &textOrEmpty(const std::optional<QString> &text)
{
    return text ? *text : emptyText();
}

// Through the fields: the accessors copy whole nested records, which adds up
// over twenty thousand rows.
const ProductsStruct *productOf(const StocksStruct &stock)
{
    const auto &product = stock.fields().product;
    return product ? &*product : nullptr;
}

// A missing body, no match for "$.data" and a null there all give an empty result. A
// std::exception while reading is logged and gives the same, so it does not leave this function.
ReadRecords<StocksStruct> readStocks(const std::optional<Json> &body)
{
    if (!body)
        return {};
    try {
        const std::vector<const Json *> found = getJsonFieldNodes(*body, QStringLiteral("$.data"));
        if (found.empty() || found.front()->is_null())
            return {};
        const Json &data = *found.front();
        // A single value reads as a list of one, as the reader's list form does.
        if (!data.is_array())
            return readRecordList<StocksStruct>(Json::array({ data }), LoadedData::Stocks);
        return readRecordList<StocksStruct>(data, LoadedData::Stocks);
    } catch (const std::exception &error) {
        qCWarning(lcLoads) << "Stock rows not read:" << error.what();
        return {};
    }
}

} // namespace

QString stockQuery(const QString &outletId)
{
    return QStringLiteral("fields=*.*&filter[outlet][_eq]=") + encodeUriComponent(outletId)
        + QStringLiteral("&filter[deleted][_eq]=false");
}

QList<qsizetype> filterStocks(const QList<StocksStruct> &stocks, const QString &sku)
{
    // Positions are valid only while `stocks` keeps its order: for SKUs A, B, A the text "A" gives
    // 0 and 2.
    QList<qsizetype> shown;
    shown.reserve(stocks.size());
    for (qsizetype i = 0; i < stocks.size(); ++i) {
        if (sku.isEmpty() || stockSkuOf(stocks[i]) == sku)
            shown.append(i);
    }
    return shown;
}

const QString &stockSkuOf(const StocksStruct &stock)
{
    const auto &item = stock.fields().items;
    return item ? textOrEmpty(item->fields().sku) : emptyText();
}

const QString &stockProductNameOf(const StocksStruct &stock)
{
    const ProductsStruct *product = productOf(stock);
    return product ? textOrEmpty(product->fields().name) : emptyText();
}

const QString &stockVariantNameOf(const StocksStruct &stock)
{
    const auto &variant = stock.fields().variant;
    return variant ? textOrEmpty(variant->fields().name) : emptyText();
}

QString stockCountText(const StocksStruct &stock)
{
    // A row without a count shows as 0.
    return formatNumber(stock.fields().stock.value_or(0));
}

QString stockImageUrl(const QString &baseUrl, const StocksStruct &stock)
{
    const ProductsStruct *product = productOf(stock);
    const QString &image = product ? textOrEmpty(product->fields().image) : emptyText();
    return image.isEmpty() ? QString() : baseUrl + QStringLiteral("/assets/") + image;
}

QFuture<ReadRecords<StocksStruct>> stocksFromBodyInBackground(std::optional<Json> body)
{
    return readInBackground<ReadRecords<StocksStruct>>(std::move(body), readStocks);
}

QCoro::Task<ApiCallResponse> fetchStocks(QString outletId, QString token)
{
    const QString query = stockQuery(outletId);
    co_return co_await DirectusDevGroup::getStocksCall.call(query, token);
}

void storeStocks(FFAppState &state, QList<StocksStruct> stocks)
{
    state.update(StoreArea::Records, [&] { state.setStockLists(std::move(stocks)); });
}
