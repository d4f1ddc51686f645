/*
 * Starts a checkout and turns it into JSON text and back. begin draws the order number and time
 * once; serialize writes every field, and deserialize gives back a whole checkout or nothing. The
 * two share their member names as plain literals, so a name changed in one must change in the
 * other, and text already stored under the old name is then refused or loses that member.
 */
#include "sale/pending_checkout.h"

#include "sale/custom_functions.h"

namespace {

// A member of the wrong type counts as missing. The caller decides whether that matters:
// deserialize demands order_number but lets order_id be absent.
std::optional<QString> textMember(const Json &object, const char *name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return toQString(it->get<std::string>());
}

} // namespace

PendingCheckout PendingCheckout::begin(const QString &companyCode)
{
    PendingCheckout pending;
    pending.orderNumber = generateOrderNumber(companyCode);
    pending.orderTime = getLocaleDateTime();
    return pending;
}

QString PendingCheckout::serialize() const
{
    // Made an array up front so that no lines are written as [] and not null, which deserialize
    // would refuse.
    Json lines = Json::array();
    for (const Json &line : filledLines)
        lines.push_back(line);
    const Json object = {
        { "order_number", toUtf8(orderNumber) },
        { "order_time", toUtf8(orderTime) },
        { "order_id", orderId ? Json(toUtf8(*orderId)) : Json() },
        { "document", document },
        { "filled_lines", lines },
        { "stage", int(stage) },
        { "create_uncertain", createUncertain },
    };
    return toQString(object.dump());
}

std::optional<PendingCheckout> PendingCheckout::deserialize(const QString &text)
{
    const std::optional<Json> object = parseJson(text);
    if (!object || !object->is_object())
        return std::nullopt;
    PendingCheckout pending;
    const auto number = textMember(*object, "order_number");
    const auto time = textMember(*object, "order_time");
    const auto stage = object->find("stage");
    const auto uncertain = object->find("create_uncertain");
    const auto lines = object->find("filled_lines");
    if (!number || !time || stage == object->end() || !stage->is_number_integer()
        || uncertain == object->end() || !uncertain->is_boolean() || lines == object->end()
        || !lines->is_array())
        return std::nullopt;
    // All 64 bits: as an int, 4294967298 would read as stage 2.
    const qint64 stageNumber = stage->get<qint64>();
    // Checked before the cast, so the enum only ever holds one of its stages: 3 passes, 4 and -1
    // are refused.
    if (stageNumber < int(CheckoutStage::NotCreated)
        || stageNumber > int(CheckoutStage::StockUpdated))
        return std::nullopt;
    pending.orderNumber = *number;
    pending.orderTime = *time;
    pending.orderId = textMember(*object, "order_id");
    // A missing document reads as null, which already means "not known".
    pending.document = object->value("document", Json());
    for (const Json &line : *lines)
        pending.filledLines.append(line);
    pending.stage = CheckoutStage(stageNumber);
    pending.createUncertain = uncertain->get<bool>();
    // An order past its creation without an id cannot be gone on with.
    if (pending.stage != CheckoutStage::NotCreated && !pending.orderId)
        return std::nullopt;
    return pending;
}
