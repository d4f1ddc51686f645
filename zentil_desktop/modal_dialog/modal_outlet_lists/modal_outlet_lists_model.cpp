#include "modal_dialog/modal_outlet_lists/modal_outlet_lists_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"

QList<OutletChoice> outletChoices(const ApiCallResponse &reply)
{
    QList<OutletChoice> outlets;
    const auto data = reply.get(QStringLiteral("$.data"));
    if (!data || !data->is_array())
        return outlets;
    for (const Json &outlet : *data) {
        const auto id = getJsonField(outlet, QStringLiteral("$.id"));
        const auto name = getJsonField(outlet, QStringLiteral("$.name"));
        outlets.append({ jsonText(id ? &*id : nullptr), jsonText(name ? &*name : nullptr) });
    }
    return outlets;
}

QCoro::Task<> ModalOutletListsModel::loadOutlets(QPointer<QWidget> dialog)
{
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse reply = co_await DirectusDevGroup::getOutletsCall.call(token);
    if (!dialog)
        co_return;
    outletsResponse = reply;
}

void ModalOutletListsModel::choose(const OutletChoice &outlet)
{
    FFAppState &state = FFAppState::instance();
    state.setOutletActive(outlet.id);
    state.setOutletActiveName(outlet.name);
}
