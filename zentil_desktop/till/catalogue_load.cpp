/*
 * Requests the catalogue, has the reply body read and compacted on a pool thread, and replaces the
 * stored catalogue with the result. loadCatalogue runs these steps in order; the readers it hands
 * to the pool get only the body and never the state, so the store is written after the coroutine
 * resumes. Each early return leaves the catalogue as it was.
 */
#include "till/catalogue_load.h"

#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "till/item_list_entries.h"
#include "till/read_in_background.h"

#include <QCoro/QCoroFuture>

#include <exception>

namespace {

using DecodedItems = std::optional<ReadRecords<ItemsStruct>>;

DecodedItems readItems(const std::optional<Json> &body)
{
    if (!body)
        return std::nullopt;
    try {
        return itemsFromBody(*body);
    } catch (const std::exception &error) {
        // A throw ends here as none, so the coroutine handles a malformed body like an absent one.
        qCWarning(lcLoads) << "Catalogue not read:" << error.what();
        return std::nullopt;
    }
}

// The readable items in the catalogue's compact form, made on the pool
// thread too: a large shop's takes longer than a frame lasts.
struct ReadCatalogue {
    Catalogue catalogue;
    qsizetype unreadable = 0;
};

std::optional<ReadCatalogue> readCatalogue(const std::optional<Json> &body)
{
    DecodedItems items = readItems(body);
    if (!items)
        return std::nullopt;
    return ReadCatalogue { Catalogue(items->records), items->unreadable };
}

} // namespace

QFuture<DecodedItems> itemsFromBodyInBackground(std::optional<Json> body)
{
    return readInBackground<DecodedItems>(std::move(body), readItems);
}

QCoro::Task<CatalogueLoad> loadCatalogue(FFAppState &state, QString token)
{
    CatalogueLoad load;
    load.response = co_await DirectusDevGroup::getItemsCall.call(token);
    // Exchanged rather than just moved: a moved-from optional would still claim to hold a body.
    std::optional<Json> body = std::exchange(load.response.jsonBody, std::nullopt);
    load.outcome.failed = failedToLoad(load.response);
    if (!load.response.succeeded())
        co_return load;
    QFuture<std::optional<ReadCatalogue>> reading
        = readInBackground<std::optional<ReadCatalogue>>(std::move(body), readCatalogue);
    std::optional<ReadCatalogue> items = co_await reading;
    if (!items)
        co_return load;
    // Counted before the check below, so a reply whose 5 records all fail reports 5 while `stored`
    // stays false. With no records and none unreadable, the empty catalogue is stored.
    load.outcome.unreadableRecords = items->unreadable;
    // Not one item readable: that is a broken reply, not an empty catalogue.
    if (items->catalogue.isEmpty() && items->unreadable > 0)
        co_return load;
    state.update(StoreArea::Catalogue, [&] { state.setCatalogue(std::move(items->catalogue)); });
    load.stored = true;
    co_return load;
}
