// Back-office records read from arbitrary JSON text. A record that reads must
// come back the same from the JSON it writes and from the text it is stored
// as; the stored-form reader takes any JSON object, and what it makes must
// come back the same from its own stored text.

#include "backend/schema/structs/cart_items_struct.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/customers_struct.h"
#include "backend/schema/structs/items_struct.h"
#include "backend/schema/structs/order_detail_items_product_struct.h"
#include "backend/schema/structs/order_detail_items_struct.h"
#include "backend/schema/structs/order_detail_items_variant_struct.h"
#include "backend/schema/structs/order_detail_outlet_struct.h"
#include "backend/schema/structs/order_detail_struct.h"
#include "backend/schema/structs/order_detail_user_struct.h"
#include "backend/schema/structs/order_type_struct.h"
#include "backend/schema/structs/orders_struct.h"
#include "backend/schema/structs/outlets_struct.h"
#include "backend/schema/structs/printers_struct.h"
#include "backend/schema/structs/products_struct.h"
#include "backend/schema/structs/stocks_struct.h"
#include "backend/schema/structs/user_struct.h"
#include "backend/schema/structs/variants_struct.h"
#include "backend/schema/util/schema_util.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

template <Record R> R storedAndRestored(const R &record)
{
    const std::optional<Json> stored = parseJson(record.serialize());
    require(stored && stored->is_object(), "a record's stored text is not a JSON object");
    return R::fromSerializableMap(*stored);
}

template <Record R> void checkStoredForm(const R &record)
{
    const R restored = storedAndRestored(record);
    require(restored == record, "a record restored from its stored text differs");
    require(restored.serialize() == record.serialize(), "a restored record stores other text");
    require(restored.hash() == record.hash(), "equal records hash differently");
}

template <Record R> void checkBackOfficeForm(const Json &json)
{
    std::optional<R> read;
    try {
        read = R::fromMap(json);
    } catch (const RecordReadError &) {
        return; // a member of the wrong type fails the whole read, as it should
    }
    const Json written = read->toMap();
    const R again = R::fromMap(written);
    require(again == *read, "a record read back from the JSON it wrote differs");
    require(again.toMap() == written, "a record read back writes other JSON");
    (void)read->toString();
    checkStoredForm(*read);
}

template <Record R> void checkStoredReader(const Json &json)
{
    if (const std::optional<R> restored = deserializeStructParam<R>(&json))
        checkStoredForm(*restored);
}

template <Record... Rs> void checkAll(const Json &json)
{
    (checkBackOfficeForm<Rs>(json), ...);
    (checkStoredReader<Rs>(json), ...);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<Json> json = parseJson(fuzz::bytes(data, size));
    if (!json)
        return 0;
    checkAll<CartItemsStruct, CompanyStruct, CustomersStruct, ItemsStruct,
        OrderDetailItemsProductStruct, OrderDetailItemsStruct, OrderDetailItemsVariantStruct,
        OrderDetailOutletStruct, OrderDetailStruct, OrderDetailUserStruct, OrderTypeStruct,
        OrdersStruct, OutletsStruct, PrintersStruct, ProductsStruct, StocksStruct, UserStruct,
        VariantsStruct>(*json);
    return 0;
}
