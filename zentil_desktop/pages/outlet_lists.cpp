/*
 * Unpacks an outlets reply, keeping an empty array (a list of none) distinct from no list.
 */
#include "pages/outlet_lists.h"

std::optional<QList<Json>> outletListOf(const ApiCallResponse &response)
{
    if (!response.succeeded())
        return std::nullopt;
    const std::optional<Json> data = response.get(QStringLiteral("$.data"));
    if (!data || !data->is_array())
        return std::nullopt;
    return QList<Json>(data->begin(), data->end());
}
