/*
 * Fetches the outlets and turns one reply into two shapes: raw JSON records kept in the state
 * store, and id and name pairs for the picker. Both read the list at "$.data". A caller awaits the
 * fetch, then passes the reply to the store or picker function; a picked entry then becomes the
 * session's active outlet.
 */
#include "till/outlet_lists.h"

#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"

QCoro::Task<ApiCallResponse> fetchOutlets(QString token)
{
    co_return co_await DirectusDevGroup::getOutletsCall.call(token);
}

std::optional<QList<Json>> outletListOf(const ApiCallResponse &response)
{
    if (!response.succeeded())
        return std::nullopt;
    const std::optional<Json> data = response.get(QStringLiteral("$.data"));
    if (!data || !data->is_array())
        return std::nullopt;
    return QList<Json>(data->begin(), data->end());
}

bool storeOutletLists(FFAppState &state, const ApiCallResponse &response)
{
    std::optional<QList<Json>> list = outletListOf(response);
    if (!list)
        return false;
    state.update(StoreArea::Lists, [&] { state.setOutletLists(std::move(*list)); });
    return true;
}

QList<OutletChoice> outletChoices(const ApiCallResponse &reply)
{
    QList<OutletChoice> outlets;
    const auto data = reply.get(QStringLiteral("$.data"));
    if (!data || !data->is_array())
        return outlets;
    for (const Json &outlet : *data) {
        const auto id = getJsonField(outlet, QStringLiteral("$.id"));
        const auto name = getJsonField(outlet, QStringLiteral("$.name"));
        // A record lacking a field still gets a row, so the choices match the data list in count
        // and order.
        outlets.append({ jsonText(id ? &*id : nullptr), jsonText(name ? &*name : nullptr) });
    }
    return outlets;
}

std::optional<QList<OutletChoice>> pickableOutlets(const ApiCallResponse &reply)
{
    // Tested here because outletChoices returns an empty list both for a missing list and for one
    // with no outlets.
    const auto data = reply.get(QStringLiteral("$.data"));
    if (!data || !data->is_array())
        return std::nullopt;
    return outletChoices(reply);
}

void chooseActiveOutlet(FFAppState &state, const OutletChoice &outlet)
{
    state.update(StoreArea::Session, [&] {
        state.setOutletActive(outlet.id);
        state.setOutletActiveName(outlet.name);
    });
}
