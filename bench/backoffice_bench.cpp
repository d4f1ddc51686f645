// The till's traffic against the real local back office: a whole checkout made
// by the till's own checkout next to the very same requests made with libcurl, and
// the catalogue read of a large shop next to its transfer alone.
//
// Needs ZENTIL_BACKOFFICE_INFO, the path of the backoffice.json that
// scripts/backoffice/fixture writes (scripts/bench starts one, seeds 50,000
// items and sets it). Without it every benchmark here is skipped.
#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/backoffice_settings.h"
#include "backend/schema/structs/items_struct.h"
#include "backoffice_info.h"
#include "sale/custom_functions.h"
#include "till/checkout.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace DirectusDevGroup;

namespace {

using bench_support::backOffice;
using bench_support::skippedWithoutBackOffice;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// This VM is noisy: the median shows the usual case, the minimum the floor.
struct Spread {
    double median = 0;
    double min = 0;
};

Spread spreadOf(std::vector<double> millis)
{
    if (millis.empty())
        return {};
    std::sort(millis.begin(), millis.end());
    return { millis[millis.size() / 2], millis.front() };
}

// ---- the same requests through libcurl --------------------------------------

// The bytes the client puts on the wire for a URL: it parses every URL
// tolerantly, which percent-encodes what a URL may not hold (a space, say).
QByteArray wireUrl(const QString &pathAndQuery)
{
    return QUrl(baseUrl() + pathAndQuery, QUrl::TolerantMode).toEncoded();
}

size_t appendTo(char *data, size_t size, size_t count, void *body)
{
    static_cast<std::string *>(body)->append(data, size * count);
    return size * count;
}

curl_slist *headerList(std::initializer_list<QByteArray> lines)
{
    curl_slist *list = nullptr;
    for (const QByteArray &line : lines)
        list = curl_slist_append(list, line.constData());
    return list;
}

// Qt's rule for the Accept-Language it adds: the system locale, English as
// the fallback, any language last.
QByteArray qtAcceptLanguage()
{
    QString locale = QLocale::system().name();
    if (locale == QLatin1String("C"))
        return "en,*";
    locale.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (locale.startsWith(QLatin1String("en-")))
        return (locale + QLatin1String(",*")).toLatin1();
    return (locale + QLatin1String(",en,*")).toLatin1();
}

// Debian's Qt 6.4 offers these and decodes them; libcurl does the same.
const char *const kAcceptEncoding = "zstd, br, gzip, deflate";
// The client waits this long for a first byte of the whole catalogue, which
// the server sends only once every row is ready.
const long kCatalogueTimeLimitMs = 180000;

// One easy handle for a whole run, so the connection stays open between
// requests as Qt's does. Sends the headers Qt sends: none of libcurl's own
// (Accept, Expect), Qt's User-Agent, Accept-Encoding, Accept-Language,
// Connection and, on a GET, "Content-Length: 0", and the client's
// Authorization and Content-Type.
class CurlClient {
public:
    struct Reply {
        long status = -1;
        std::string body;
        bool succeeded() const { return status >= 200 && status <= 299; }
    };

    explicit CurlClient(const QString &token)
        : easy_(curl_easy_init())
    {
        const QByteArray authorization = "Authorization: Bearer " + token.toUtf8();
        const QByteArray language = "Accept-Language: " + qtAcceptLanguage();
        bare_ = headerList({ authorization, "Content-Length: 0", "Connection: Keep-Alive", language,
            "Accept:", "Expect:" });
        withJson_ = headerList({ authorization, "Content-Type: application/json; charset=utf-8",
            "Connection: Keep-Alive", language, "Accept:", "Expect:" });
        curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Mozilla/5.0");
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, kAcceptEncoding);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, kCatalogueTimeLimitMs);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, appendTo);
    }
    ~CurlClient()
    {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(bare_);
        curl_slist_free_all(withJson_);
    }
    CurlClient(const CurlClient &) = delete;
    CurlClient &operator=(const CurlClient &) = delete;

    Reply get(const QByteArray &url) { return perform(url, nullptr, nullptr); }
    Reply post(const QByteArray &url, const QByteArray &json)
    {
        return perform(url, nullptr, &json);
    }
    Reply patch(const QByteArray &url, const QByteArray &json)
    {
        return perform(url, "PATCH", &json);
    }

private:
    Reply perform(const QByteArray &url, const char *customMethod, const QByteArray *json)
    {
        Reply reply;
        curl_easy_setopt(easy_, CURLOPT_URL, url.constData());
        if (json) {
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, json->constData());
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(json->size()));
            curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, withJson_);
        } else {
            curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, bare_);
        }
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, customMethod);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &reply.body);
        if (curl_easy_perform(easy_) == CURLE_OK)
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &reply.status);
        return reply;
    }

    CURL *easy_;
    curl_slist *bare_ = nullptr;
    curl_slist *withJson_ = nullptr;
};

// After a long request the server refuses everything for a moment (503,
// "Under pressure", its event-loop guard): wait that out before timing.
bool waitUntilServerAccepts(CurlClient &curl)
{
    const QByteArray probe = wireUrl(QStringLiteral("/items/Companies?fields=id&limit=1"));
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (curl.get(probe).status == 200)
            return true;
        QThread::msleep(250);
    }
    return false;
}

// ---- checkout ---------------------------------------------------------------

const QString kReadBackQuery = QStringLiteral("fields=*.*.* ");

// What one checkout sends: the members of its order document (each
// checkout draws its own order number) and its lines.
struct Sale {
    OrderDocumentInputs inputs;
    QList<Json> lines;
};

Sale makeSale(const ItemsStruct &item)
{
    CartItemsStruct line = newCartLine(item, 0);
    line.setQty(2);
    line.setSubtotal(line.price() * 2);
    OrderDocumentInputs in;
    in.companyCode = QStringLiteral("DEMO");
    in.companyId = backOffice().companyId;
    in.userId = backOffice().userId;
    in.outletActive = backOffice().outletId;
    in.cartSubtotal = in.cartFinalSubtotal = in.cartTotal = line.subtotal();
    in.cartPaymentAmount = line.subtotal();
    in.paymentChannel = QStringLiteral("Cash");
    return { in, generateOrderItems(in.outletActive, in.companyId, { line }) };
}

// The till's own checkout, as "Bayar Sekarang" runs it: create, fill,
// stock, read back, with the sale kept in a state store of its own.
QCoro::Task<bool> checkoutThroughClient(FFAppState &state, Sale sale, QString token)
{
    // Named, not temporaries: GCC 12 mishandles temporaries inside co_await.
    auto paying
        = checkout(state, CheckoutSale { std::move(sale.inputs), std::move(sale.lines) }, token);
    const CheckoutResult result = co_await std::move(paying);
    co_return result.paid &&result.order.has_value();
}

// Decodes every answer as the client does, so both sides do the same work.
bool answeredJson(const CurlClient::Reply &reply, std::optional<Json> &decoded)
{
    decoded = parseJson(reply.body);
    return reply.succeeded() && decoded.has_value();
}

QString createdId(const std::optional<Json> &created)
{
    const auto data = created->find("data");
    if (data == created->end() || !data->is_object() || !data->contains("id"))
        return {};
    return jsonText(&(*data)["id"]);
}

bool checkoutThroughCurl(CurlClient &curl, const Sale &sale)
{
    std::optional<Json> decoded;
    const Json order = buildOrderDocument(
        sale.inputs, generateOrderNumber(sale.inputs.companyCode), getLocaleDateTime());
    const auto created
        = curl.post(wireUrl(QStringLiteral("/items/Orders")), compactJsonBody(order).toUtf8());
    if (!answeredJson(created, decoded))
        return false;
    const QString orderId = createdId(decoded);
    if (orderId.isEmpty())
        return false;
    const QString orderPath = QStringLiteral("/items/Orders/") + encodeUriComponent(orderId);
    const auto filled = curl.patch(wireUrl(orderPath), fillOrderItemsBody(sale.lines).toUtf8());
    const bool filledOk = answeredJson(filled, decoded);
    const auto deducted = curl.post(wireUrl(QStringLiteral("/flows/trigger/")
                                        + encodeUriComponent(backOfficeSettings().stockFlowId)),
        stockBody(orderId).toUtf8());
    const bool deductedOk = answeredJson(deducted, decoded);
    const auto readBack = curl.get(wireUrl(orderPath + QLatin1Char('?') + kReadBackQuery));
    return answeredJson(readBack, decoded) && filledOk && deductedOk;
}

// Client and curl checkouts take turns, so the server's ups and downs reach
// both. range(0) pairs are timed after a few untimed ones.
void BM_CheckoutClientVersusCurl(benchmark::State &state)
{
    const auto item = bench_support::itemToSell(state);
    if (!item)
        return;
    const QString token = backOffice().token;
    CurlClient curl(token);
    if (!waitUntilServerAccepts(curl)) {
        state.SkipWithError("the server kept refusing requests");
        return;
    }
    const int warmUpPairs = 3;
    const int pairs = int(state.range(0));
    FFAppState till;
    for (auto _ : state) {
        std::vector<double> client, direct, pairRatios;
        for (int pair = 0; pair < warmUpPairs + pairs; ++pair) {
            Sale clientSale = makeSale(*item);
            const Sale curlSale = makeSale(*item);
            auto start = Clock::now();
            const bool clientOk
                = QCoro::waitFor(checkoutThroughClient(till, std::move(clientSale), token));
            const double clientMs = millisSince(start);
            start = Clock::now();
            const bool curlOk = checkoutThroughCurl(curl, curlSale);
            const double curlMs = millisSince(start);
            if (!clientOk || !curlOk) {
                state.SkipWithError(clientOk ? "a checkout through libcurl failed"
                                             : "a checkout through the client failed");
                return;
            }
            if (pair < warmUpPairs)
                continue;
            client.push_back(clientMs);
            direct.push_back(curlMs);
            pairRatios.push_back(clientMs / curlMs);
        }
        const Spread c = spreadOf(client), d = spreadOf(direct);
        state.SetIterationTime(c.median / 1e3);
        state.counters["client_median_ms"] = c.median;
        state.counters["client_min_ms"] = c.min;
        state.counters["curl_median_ms"] = d.median;
        state.counters["curl_min_ms"] = d.min;
        state.counters["client_vs_curl"] = c.median / d.median;
        // A second view: each pair meets the server in much the same state.
        state.counters["pair_ratio_median"] = spreadOf(pairRatios).median;
        state.counters["pairs"] = pairs;
    }
}
BENCHMARK(BM_CheckoutClientVersusCurl)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// ---- the catalogue ------------------------------------------------------------

// The catalogue as the till reads it: every row of $.data as an item record.
QList<ItemsStruct> itemRecords(const ApiCallResponse &response, double &selectMs)
{
    auto start = Clock::now();
    const auto rows = response.get(QStringLiteral("$.data"), true);
    selectMs = millisSince(start);
    QList<ItemsStruct> records;
    if (!rows)
        return records;
    records.reserve(qsizetype(rows->size()));
    for (const Json &row : *rows)
        records << ItemsStruct::fromMap(row);
    return records;
}

struct CatalogueRound {
    double transferMs = 0; // libcurl, bytes only
    double decodeMs = 0; // the same bytes decoded as JSON
    double clientMs = 0; // GetItemsCall: transfer and decode
    double recordsMs = 0; // $.data read into item records
    double selectMs = 0; // of which: taking $.data out of the answer
    size_t bytes = 0;
    qsizetype rows = 0;
    QString problem;
};

void transferAlone(CurlClient &curl, const QByteArray &url, CatalogueRound &round)
{
    if (!waitUntilServerAccepts(curl)) {
        round.problem = QStringLiteral("the server kept refusing requests");
        return;
    }
    auto start = Clock::now();
    CurlClient::Reply raw = curl.get(url);
    round.transferMs = millisSince(start);
    round.bytes = raw.body.size();
    start = Clock::now();
    const std::optional<Json> decoded = parseJson(raw.body);
    round.decodeMs = millisSince(start);
    if (!raw.succeeded() || !decoded)
        round.problem = QStringLiteral("libcurl's catalogue read answered %1").arg(raw.status);
}

void throughClient(CurlClient &curl, const QString &token, CatalogueRound &round)
{
    if (!waitUntilServerAccepts(curl)) {
        round.problem = QStringLiteral("the server kept refusing requests");
        return;
    }
    auto start = Clock::now();
    const ApiCallResponse response = QCoro::waitFor(getItemsCall.call(token));
    round.clientMs = millisSince(start);
    start = Clock::now();
    const QList<ItemsStruct> records = itemRecords(response, round.selectMs);
    round.recordsMs = millisSince(start);
    round.rows = records.size();
    if (!response.succeeded() || records.isEmpty())
        round.problem = QStringLiteral("the client's catalogue read answered %1, %2 rows")
                            .arg(response.statusCode)
                            .arg(records.size());
}

// Each side goes first every other round, so a drifting server reaches both.
CatalogueRound readCatalogue(
    CurlClient &curl, const QByteArray &url, const QString &token, bool clientFirst)
{
    CatalogueRound round;
    if (clientFirst)
        throughClient(curl, token, round);
    if (round.problem.isEmpty())
        transferAlone(curl, url, round);
    if (!clientFirst && round.problem.isEmpty())
        throughClient(curl, token, round);
    return round;
}

// The whole catalogue of a large shop (scripts/bench seeds 50,000 items):
// range(0) timed rounds after one untimed one.
void BM_ItemsCallVersusTransfer(benchmark::State &state)
{
    if (skippedWithoutBackOffice(state))
        return;
    const QString token = backOffice().token;
    CurlClient curl(token);
    const QByteArray url
        = wireUrl(everyRow(QStringLiteral("/items/Items?fields=*,product.*,variant.*"
                                          "&filter[deleted][_eq]=false")));
    const int usualTimeLimitMs = ApiManager::instance().timeLimitMs();
    ApiManager::instance().setTimeLimitMs(int(kCatalogueTimeLimitMs));
    const int rounds = int(state.range(0));
    for (auto _ : state) {
        std::vector<double> transfer, decode, client, records, select;
        CatalogueRound last;
        for (int i = 0; i < 1 + rounds; ++i) {
            last = readCatalogue(curl, url, token, i % 2 == 1);
            if (!last.problem.isEmpty()) {
                state.SkipWithError(last.problem.toStdString().c_str());
                break;
            }
            if (i == 0)
                continue;
            transfer.push_back(last.transferMs);
            decode.push_back(last.decodeMs);
            client.push_back(last.clientMs);
            records.push_back(last.recordsMs);
            select.push_back(last.selectMs);
        }
        if (!last.problem.isEmpty())
            break;
        const Spread transferMs = spreadOf(transfer);
        const Spread clientMs = spreadOf(client);
        const double recordsMs = spreadOf(records).median;
        const double decodeMs = spreadOf(decode).median;
        state.SetIterationTime(clientMs.median / 1e3);
        state.counters["transfer_ms"] = transferMs.median;
        state.counters["transfer_min_ms"] = transferMs.min;
        state.counters["decode_ms"] = decodeMs;
        state.counters["client_call_ms"] = clientMs.median;
        state.counters["client_call_min_ms"] = clientMs.min;
        state.counters["records_ms"] = recordsMs;
        state.counters["select_data_ms"] = spreadOf(select).median;
        state.counters["bytes"] = double(last.bytes);
        state.counters["rows"] = double(last.rows);
        state.counters["client_vs_transfer"] = clientMs.median / transferMs.median;
        // The client's transport alone, its JSON decode taken out.
        state.counters["client_less_decode_vs_transfer"]
            = (clientMs.median - decodeMs) / transferMs.median;
        state.counters["with_records_vs_transfer"]
            = (clientMs.median + recordsMs) / transferMs.median;
    }
    ApiManager::instance().setTimeLimitMs(usualTimeLimitMs);
}
BENCHMARK(BM_ItemsCallVersusTransfer)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
