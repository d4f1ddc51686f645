// Stored state values decoded from arbitrary text, as a till reads them back
// at start-up. A value that decodes must, once written again, decode to the
// same value and write the same text; the checkout kept with a sale must
// read its stage exactly as stored.

#include "backend/schema/structs/cart_items_struct.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/customers_struct.h"
#include "backend/schema/structs/items_struct.h"
#include "backend/schema/structs/order_type_struct.h"
#include "backend/schema/structs/printers_struct.h"
#include "backend/schema/structs/user_struct.h"
#include "fuzz/fuzz_support.h"
#include "sale/pending_checkout.h"
#include "store/persisted_values.h"

namespace {

using fuzz::require;

template <typename T> void checkCodec(const QString &stored)
{
    using Codec = persisted::Codec<T>;
    const std::optional<T> value = Codec::decode(stored);
    if (!value)
        return;
    const QString written = Codec::encode(*value);
    // Empty text stores no value at all, and the CSV form writes a list of one
    // empty text as just that: such a list is not kept, by the format's design.
    if (written.isEmpty())
        return;
    const std::optional<T> again = Codec::decode(written);
    require(again.has_value(), "a stored value written again does not decode");
    require(Codec::encode(*again) == written, "a value decoded again writes other text");
}

// Values compared as values, not only as text.
template <typename T> void checkCodecValue(const QString &stored)
{
    checkCodec<T>(stored);
    using Codec = persisted::Codec<T>;
    const std::optional<T> value = Codec::decode(stored);
    if (value && !Codec::encode(*value).isEmpty())
        require(Codec::decode(Codec::encode(*value)) == value, "a value decoded again differs");
}

std::optional<qint64> storedStage(const QString &stored)
{
    const std::optional<Json> object = parseJson(stored);
    return object ? wholeNumber(object->value("stage", Json())) : std::nullopt;
}

void checkPendingCheckout(const QString &stored)
{
    const std::optional<PendingCheckout> pending = PendingCheckout::deserialize(stored);
    if (!pending)
        return;
    require(storedStage(stored) == qint64(pending->stage), "a checkout read another stage");
    const QString written = pending->serialize();
    const std::optional<PendingCheckout> again = PendingCheckout::deserialize(written);
    require(again.has_value(), "a checkout written again does not read");
    require(again->serialize() == written, "a checkout read again writes other text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString stored = fuzz::utf8Text(data, size);
    checkCodecValue<qint64>(stored);
    checkCodecValue<QStringList>(stored);
    checkCodec<QList<Json>>(stored);
    checkCodecValue<CompanyStruct>(stored);
    checkCodecValue<UserStruct>(stored);
    checkCodecValue<QList<CartItemsStruct>>(stored);
    checkCodecValue<QList<CustomersStruct>>(stored);
    checkCodecValue<QList<ItemsStruct>>(stored);
    checkCodecValue<QList<OrderTypeStruct>>(stored);
    checkCodecValue<QList<PrintersStruct>>(stored);
    checkPendingCheckout(stored);
    return 0;
}
