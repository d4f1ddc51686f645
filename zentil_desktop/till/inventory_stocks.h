#pragma once

// What the Inventory screen shows of the stock rows, as pure functions of the
// records: the query for one outlet, which rows a SKU search keeps, and the
// texts and picture of one row; and the load of those rows into the store.

class FFAppState;

#include "actions/load_outcome.h"
#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/stocks_struct.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>
#include <QString>

// "fields=*.*&filter[outlet][_eq]=<id>&filter[deleted][_eq]=false", the id
// percent-encoded.
QString stockQuery(const QString &outletId);

// Positions in `stocks` of the rows shown: all of them for empty text, else
// those whose item SKU is exactly the text (same case, whole text).
QList<qsizetype> filterStocks(const QList<StocksStruct> &stocks, const QString &sku);

// Empty text where the row has no item, product or variant, or it no text.
const QString &stockSkuOf(const StocksStruct &stock);
const QString &stockProductNameOf(const StocksStruct &stock);
const QString &stockVariantNameOf(const StocksStruct &stock);
// The count as shown: digits grouped by three with ".", no currency.
QString stockCountText(const StocksStruct &stock);
// "<base>/assets/<image id>"; empty text when the product has no picture,
// which shows the local error image without asking the back office.
QString stockImageUrl(const QString &baseUrl, const StocksStruct &stock);

// The object elements of "$.data" read as stock rows, in order, on a pool
// thread: twenty thousand rows take longer to read than a frame lasts. A body
// without "data" gives no rows. The body goes with it.
QFuture<ReadRecords<StocksStruct>> stocksFromBodyInBackground(std::optional<Json> body);

// The stock rows of one outlet, the body still unread.
QCoro::Task<ApiCallResponse> fetchStocks(QString outletId, QString token);

// Replaces stockLists with `stocks` and notifies.
void storeStocks(FFAppState &state, QList<StocksStruct> stocks);
