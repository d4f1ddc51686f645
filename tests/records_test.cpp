/*
 * Checks how back-office JSON becomes typed records, and how records are written out and stored as
 * text. Replies go through fromMap(), which throws RecordReadError on a wrong type. The stored
 * form goes through serialize(), decodeStructText() and fromSerializableMap(), where bad text
 * costs a field and not the record. Keys follow a rule of their own: they may arrive as text or as
 * whole numbers, but are held as text. The tables of key fields and key values are combined, so
 * each field is tried with every form of key.
 */
#include "backend/schema/structs/cart_items_struct.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/customers_struct.h"
#include "backend/schema/structs/items_struct.h"
#include "backend/schema/structs/order_detail_struct.h"
#include "backend/schema/structs/order_type_struct.h"
#include "backend/schema/structs/orders_struct.h"
#include "backend/schema/structs/outlets_struct.h"
#include "backend/schema/structs/printers_struct.h"
#include "backend/schema/structs/stocks_struct.h"
#include "backend/schema/structs/user_struct.h"
#include "backend/schema/util/schema_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// For literals that are known to be well formed. The fuzz test uses parseJson() instead, which
// reports bad text through its result.
Json json(const char *text)
{
    return Json::parse(text);
}

// What counts is the value and not the notation: 15000.0 is a whole number, while "15000" is a
// text and is refused although it looks like one.
TEST(Records, WholeNumbersAcceptIntegralFloatsOnly)
{
    EXPECT_EQ(ProductsStruct::fromMap(json(R"({"price": 15000.0})")).price(), 15000);
    EXPECT_EQ(ProductsStruct::fromMap(json(R"({"price": 15000})")).price(), 15000);
    EXPECT_THROW(ProductsStruct::fromMap(json(R"({"price": "15000"})")), RecordReadError);
    EXPECT_THROW(ProductsStruct::fromMap(json(R"({"price": 10.5})")), RecordReadError);
    // Whole, but far outside 64 bits. It has to be refused before any conversion, which would be
    // undefined for such a value.
    EXPECT_THROW(ProductsStruct::fromMap(json(R"({"price": 1e300})")), RecordReadError);
    // The largest signed 64-bit value must arrive exactly. As a double it would round up to one
    // more and no longer fit.
    EXPECT_EQ(ProductsStruct::fromMap(json(R"({"price": 9223372036854775807})")).price(),
        std::numeric_limits<qint64>::max());
    // One above the maximum still fits an unsigned number, so a careless cast would turn it into a
    // negative price.
    EXPECT_THROW(
        ProductsStruct::fromMap(json(R"({"price": 9223372036854775808})")), RecordReadError);
}

// One member of the wrong type is enough to lose the whole record; the field is not just left out.
// Booleans are strict too: neither 1 nor "true" is accepted.
TEST(Records, WrongTypesFailTheWholeRead)
{
    const char *cases[] = {
        R"({"id": true})",
        R"({"name": true})",
        R"({"payment_cash": "true"})",
        R"({"payment_cash": 1})",
        R"({"tax": [11]})",
        R"({"code": {"a": 1}})",
    };
    for (const char *c : cases)
        EXPECT_THROW(CompanyStruct::fromMap(json(c)), RecordReadError) << c;
}

// Every field that holds a back-office key or relation, read from a record
// that has only that member: Directus gives a collection UUID keys or
// auto-increment integer keys, and a record never knows which.
struct KeyField {
    const char *name;
    // Builds a record around the given value and returns what the accessor gives. A value that
    // cannot be a key makes it throw.
    std::function<QString(const Json &)> read;
};

// Puts the value into an object with this one member, so a read error can only come from the field
// under test. The getter returns its text by value, as the record is a temporary that is gone
// after the call.
template <typename R, typename Get> KeyField keyField(const char *name, const char *key, Get get)
{
    return { name, [=](const Json &value) { return get(R::fromMap(Json { { key, value } })); } };
}

// The key tests see only the fields in this table, so a new record with a key needs a row here to
// be covered.
const KeyField keyFields[] = {
    keyField<CompanyStruct>("Company", "id", [](const auto &r) { return r.id(); }),
    keyField<ProductsStruct>("Product", "id", [](const auto &r) { return r.id(); }),
    keyField<ProductsStruct>("ProductImage", "image", [](const auto &r) { return r.image(); }),
    keyField<VariantsStruct>("Variant", "id", [](const auto &r) { return r.id(); }),
    keyField<ItemsStruct>("Item", "id", [](const auto &r) { return r.id(); }),
    keyField<ItemsStruct>("ItemImage", "image", [](const auto &r) { return r.image(); }),
    keyField<StocksStruct>("Stock", "id", [](const auto &r) { return r.id(); }),
    keyField<OutletsStruct>("Outlet", "id", [](const auto &r) { return r.id(); }),
    keyField<CustomersStruct>("Customer", "id", [](const auto &r) { return r.id(); }),
    keyField<UserStruct>("User", "id", [](const auto &r) { return r.id(); }),
    keyField<UserStruct>("UserRole", "role", [](const auto &r) { return r.role(); }),
    keyField<CartItemsStruct>("CartItem", "itemId", [](const auto &r) { return r.itemId(); }),
    keyField<OrdersStruct>("Order", "id", [](const auto &r) { return r.id(); }),
    keyField<OrderDetailStruct>("OrderDetail", "id", [](const auto &r) { return r.id(); }),
    keyField<OrderDetailItemsStruct>("OrderLine", "id", [](const auto &r) { return r.id(); }),
    keyField<OrderDetailItemsProductStruct>(
        "OrderLineProduct", "id", [](const auto &r) { return r.id(); }),
    keyField<OrderDetailItemsVariantStruct>(
        "OrderLineVariant", "id", [](const auto &r) { return r.id(); }),
    keyField<OrderDetailOutletStruct>("OrderOutlet", "id", [](const auto &r) { return r.id(); }),
    keyField<OrderDetailUserStruct>("OrderUser", "id", [](const auto &r) { return r.id(); }),
};

struct KeyValue {
    const char *name;
    // Kept as JSON text and not as a C++ number, so that 5, 5.0 and 1e3 reach the reader in the
    // notation they were sent in.
    const char *json;
    std::optional<QString> text; // none: a read error
};

// Texts stay as sent, so "007" keeps its zeros, while numbers lose their notation: 5.0 becomes "5"
// and 1e3 becomes "1000". 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour
// through a double would give a key ending in 2. 1e20 is whole but is refused, since a decimal of
// that size no longer has exact digits.
const KeyValue keyValues[] = {
    { "Uuid", R"("0b9d6c1e-5c2a-4f0e-9d57-3f1f1f0d2a11")", "0b9d6c1e-5c2a-4f0e-9d57-3f1f1f0d2a11" },
    { "TextDigitsStayAsSent", R"("007")", "007" },
    { "Integer", "5", "5" },
    { "Zero", "0", "0" },
    { "Negative", "-3", "-3" },
    { "WholeDecimal", "5.0", "5" },
    { "Exponent", "1e3", "1000" },
    { "BeyondDoublePrecision", "9007199254740993", "9007199254740993" },
    { "LargestSigned", "9223372036854775807", "9223372036854775807" },
    { "LargestUnsigned", "18446744073709551615", "18446744073709551615" },
    { "Fraction", "5.5", std::nullopt },
    { "WholeDecimalBeyondExactDigits", "1e20", std::nullopt },
    { "Bool", "true", std::nullopt },
    { "List", "[5]", std::nullopt },
};

TEST(RecordKeys, ReadFromATextOrAWholeNumberInEveryRecord)
{
    for (const KeyField &field : keyFields) {
        for (const KeyValue &value : keyValues) {
            // Adds the field and the value to a failure message. Without it, a failure in these
            // loops would not tell which pair it was.
            SCOPED_TRACE(std::string(field.name) + " " + value.name);
            if (value.text)
                EXPECT_EQ(field.read(json(value.json)), *value.text);
            else
                EXPECT_THROW(field.read(json(value.json)), RecordReadError);
        }
    }
}

// A relation that comes as an object where a key is expected is not searched for an id inside it.
TEST(RecordKeys, NullIsAbsentAndAnObjectIsAReadError)
{
    EXPECT_FALSE(OutletsStruct::fromMap(json(R"({"id": null})")).hasId());
    EXPECT_THROW(OutletsStruct::fromMap(json(R"({"id": {"id": 5}})")), RecordReadError);
}

// Only keys and relations accept numbers. A sku of 899001 without quotes stays an error, and so
// does a number in the name of a nested product.
TEST(RecordKeys, OtherTextFieldsStillRefuseNumbers)
{
    // The records are thrown away, as only the exception matters here.
    const std::pair<const char *, std::function<void(const Json &)>> cases[] = {
        { R"({"name": 5})", [](const Json &j) { (void)CompanyStruct::fromMap(j); } },
        { R"({"code": 5})", [](const Json &j) { (void)CompanyStruct::fromMap(j); } },
        { R"({"sku": 899001})", [](const Json &j) { (void)ItemsStruct::fromMap(j); } },
        { R"({"phone": 812345})", [](const Json &j) { (void)CustomersStruct::fromMap(j); } },
        { R"({"order_number": 7})", [](const Json &j) { (void)OrdersStruct::fromMap(j); } },
        { R"({"product": {"name": 5}})", [](const Json &j) { (void)ItemsStruct::fromMap(j); } },
    };
    for (const auto &[text, read] : cases)
        EXPECT_THROW(read(json(text)), RecordReadError) << text;
}

// A catalogue row of a back office with integer item keys and UUID products.
TEST(RecordKeys, NestedRecordsReadTheirOwnKeys)
{
    // The outlet and item keys are integers, the product key is a text and the variant key is 9.0.
    // Each nested record reads its own key, so the kinds can mix in one row.
    const auto stock = StocksStruct::fromMap(json(R"({
        "id": "5e0c1d2e-0000-4000-8000-000000000001", "stock": 40,
        "outlet": {"id": 2, "name": "Outlet Pusat"},
        "items": {"id": 12, "sku": "KPS-001", "product": {"id": "p-uuid", "price": 18000}},
        "product": {"id": "p-uuid"}, "variant": {"id": 9.0}})"));
    EXPECT_EQ(stock.outlet().id(), "2");
    EXPECT_EQ(stock.items().id(), "12");
    EXPECT_EQ(stock.items().product().id(), "p-uuid");
    EXPECT_EQ(stock.variant().id(), "9");

    const auto order = OrderDetailStruct::fromMap(json(R"({
        "id": 41, "discount": 3, "outlet": {"id": 2, "name": "Outlet Pusat"},
        "user": {"id": "u-uuid", "first_name": "Kasir"},
        "order_items": [{"id": 7, "product": {"id": 3, "name": "Kopi"}, "variant": {"id": 4}}]})"));
    EXPECT_EQ(order.id(), "41");
    EXPECT_EQ(order.outlet().id(), "2");
    EXPECT_EQ(order.user().id(), "u-uuid");
    // Guards the index in the lines below, which would otherwise read past an empty list.
    ASSERT_EQ(order.orderItems().size(), 1u);
    EXPECT_EQ(order.orderItems()[0].id(), "7");
    EXPECT_EQ(order.orderItems()[0].product().id(), "3");
    EXPECT_EQ(order.orderItems()[0].variant().id(), "4");

    // A key deep inside that cannot be one fails the whole read.
    EXPECT_THROW(
        StocksStruct::fromMap(json(R"({"items": {"product": {"id": 1.5}}})")), RecordReadError);
}

// Once read, a key that came as 12 cannot be told from one that came as "12": equality, hash and
// both written forms agree. Data stored from either form can therefore be compared later.
TEST(RecordKeys, ANumericKeyIsHeldWrittenAndStoredAsText)
{
    const auto fromNumber = ItemsStruct::fromMap(
        json(R"({"id": 12, "sku": "A1", "product": {"id": 3, "price": 5000}})"));
    const auto fromText = ItemsStruct::fromMap(
        json(R"({"id": "12", "sku": "A1", "product": {"id": "3", "price": 5000}})"));
    EXPECT_EQ(fromNumber, fromText);
    EXPECT_EQ(fromNumber.hash(), fromText.hash());
    // In the JSON form only the key has become a text; the price is still a number.
    EXPECT_EQ(
        fromNumber.toMap().dump(), R"({"id":"12","sku":"A1","product":{"id":"3","price":5000}})");
    // In the stored form every value is a text. The nested product is itself encoded as a text,
    // which is why its quotes are escaped.
    EXPECT_EQ(fromNumber.serialize(),
        R"({"id":"12","sku":"A1","product":"{\"id\":\"3\",\"price\":\"5000\"}"})");
    const auto stored = decodeStructText(fromNumber.serialize());
    // Must hold before the result is dereferenced in the next line.
    ASSERT_TRUE(stored.has_value());
    const auto restored = ItemsStruct::fromSerializableMap(*stored);
    EXPECT_EQ(restored, fromNumber);
    EXPECT_EQ(restored.id(), "12");
    EXPECT_EQ(restored.product().id(), "3");
}

TEST(Records, NullReadsAsAbsent)
{
    const auto c
        = CompanyStruct::fromMap(json(R"({"id": null, "tax": null, "payment_cash": null})"));
    EXPECT_FALSE(c.hasId());
    EXPECT_FALSE(c.hasTax());
    EXPECT_FALSE(c.hasPaymentCash());
    // A member that was null is left out when written, and does not come back as null.
    EXPECT_EQ(c.toMap(), Json::object());
}

// A relation that was not expanded arrives as a bare id. It reads as no record at all and the id
// "p9" is not kept, so the accessors give their defaults.
TEST(Records, NestedRelationAsIdReadsAsAbsentRecord)
{
    const auto item = ItemsStruct::fromMap(json(R"({"id": "i1", "sku": "A1", "product": "p9"})"));
    EXPECT_FALSE(item.hasProduct());
    EXPECT_EQ(item.product().name(), "");
    EXPECT_EQ(item.product().price(), 0);
}

// The output follows the order of the fields in the record, and fields that were not set do not
// appear. toMap() keeps numbers and booleans as such, while serialize() turns them into texts: 11
// becomes "11" and true becomes "true".
TEST(Records, ToMapKeepsDeclarationOrderAndLeavesAbsentOut)
{
    CompanyStruct c({ .id = "c1", .tax = 11, .paymentCash = true, .code = "ABC" });
    EXPECT_EQ(c.toMap().dump(), R"({"id":"c1","tax":11,"payment_cash":true,"code":"ABC"})");
    EXPECT_EQ(c.serialize(), R"({"id":"c1","tax":"11","payment_cash":"true","code":"ABC"})");
}

TEST(Records, TextFormForDiagnostics)
{
    EXPECT_EQ(OutletsStruct().toString(), "OutletsStruct({})");
    ItemsStruct item(
        { .sku = "A1", .product = ProductsStruct({ .name = "Kopi", .price = 15000 }) });
    // Texts appear without quotes, so this form is for reading and cannot be decoded again.
    EXPECT_EQ(item.toString(), "ItemsStruct({sku: A1, product: {name: Kopi, price: 15000}})");
}

// An absent field equals one that holds the default value, because both give the same result
// through the accessor. This also goes for a nested record that is absent or empty.
TEST(Records, EqualityComparesThroughAccessors)
{
    EXPECT_EQ(OutletsStruct(), OutletsStruct({ .id = "" }));
    EXPECT_NE(OutletsStruct({ .id = "a" }), OutletsStruct({ .id = "b" }));
    EXPECT_EQ(CartItemsStruct({ .sku = "A", .note = std::nullopt }),
        CartItemsStruct({ .sku = "A", .note = "" }));
    // Equal records must have equal hashes, or a QHash or QSet would miss one of them.
    EXPECT_EQ(
        qHash(CartItemsStruct({ .sku = "A" })), qHash(CartItemsStruct({ .sku = "A", .note = "" })));
    EXPECT_EQ(ItemsStruct(), ItemsStruct({ .product = ProductsStruct() }));
    EXPECT_NE(ItemsStruct({ .product = ProductsStruct({ .price = 1 }) }), ItemsStruct());
}

// The same two texts in swapped fields must give another hash, so simply adding up the hashes of
// the fields would not do.
TEST(Records, HashIsOrderSensitive)
{
    EXPECT_NE(CustomersStruct({ .id = "a", .name = "b" }).hash(),
        CustomersStruct({ .id = "b", .name = "a" }).hash());
}

// Equality goes through the accessors, so a field that is lost while holding its default would go
// unnoticed. Fill the fields that matter with other values.
template <typename R> void expectStoredFormRoundTrips(const R &r)
{
    const auto object = decodeStructText(r.serialize());
    // ASSERT leaves only this helper, which must return void for it. The calling test goes on with
    // its next record.
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(R::fromSerializableMap(*object), r) << r.toString().toStdString();
}

TEST(Records, StoredFormRoundTripsForEveryRecord)
{
    // The quotes and the comma test the escaping, once here and once more where the product is
    // stored inside an item. The negative cost tests the sign.
    const ProductsStruct product({ .id = "p1",
        .name = "Kopi \"Susu\", panas",
        .image = "img",
        .price = 15000,
        .orderType1Price = 16000,
        .cost = -3 });
    const VariantsStruct variant({ .id = "v1", .name = "Besar", .orderType5Price = 20000 });
    expectStoredFormRoundTrips(CompanyStruct({ .id = "c1",
        .name = "Toko",
        .tax = 11,
        .serviceCharge = 5,
        .paymentCash = true,
        .paymentQris = false,
        .code = "ABC" }));
    expectStoredFormRoundTrips(product);
    expectStoredFormRoundTrips(variant);
    expectStoredFormRoundTrips(
        ItemsStruct({ .id = "i1", .sku = "007", .product = product, .variant = variant }));
    expectStoredFormRoundTrips(StocksStruct({ .id = "s1",
        .outlet = OutletsStruct({ .id = "o1" }),
        .stock = -2,
        .items = ItemsStruct({ .sku = "x" }) }));
    expectStoredFormRoundTrips(OrderTypeStruct({ .label = "Dine in", .id = 1 }));
    expectStoredFormRoundTrips(
        PrintersStruct({ .name = "POS-58", .productId = "1", .vendorId = "2" }));
    expectStoredFormRoundTrips(CustomersStruct({ .id = "k1", .name = "Budi", .phone = "0812" }));
    expectStoredFormRoundTrips(UserStruct({ .id = "u1", .firstName = "Sari", .role = "r" }));
    expectStoredFormRoundTrips(
        CartItemsStruct({ .sku = "A", .qty = 2, .price = 5, .product = product }));
    expectStoredFormRoundTrips(
        OrdersStruct({ .id = "o1", .orderNumber = "ABC/TRX-010225/AAAAA", .total = 9 }));
    // The same line is put into the order twice below, so the stored list must keep duplicates and
    // their number.
    OrderDetailItemsStruct line({ .id = "l1",
        .product = OrderDetailItemsProductStruct({ .name = "Kopi" }),
        .qty = 3,
        .totalCost = 36000 });
    expectStoredFormRoundTrips(OrderDetailStruct({ .id = "o1",
        .user = OrderDetailUserStruct({ .firstName = "Sari" }),
        .discount = 4,
        .outlet = OrderDetailOutletStruct({ .id = "x" }),
        .orderItems = std::vector { line, line } }));
}

// The counterpart to fromMap(): what cannot be read costs its own field and nothing throws, so the
// sku next to a broken product survives.
TEST(Records, StoredFormDecodingIsLenient)
{
    // Bad integer and bool texts yield absent and false; a bad nested text yields absent.
    const auto c
        = CompanyStruct::fromSerializableMap(json(R"({"tax": "x1", "payment_cash": "yes"})"));
    EXPECT_FALSE(c.hasTax());
    EXPECT_TRUE(c.hasPaymentCash());
    EXPECT_FALSE(c.paymentCash());
    const auto item
        = ItemsStruct::fromSerializableMap(json(R"({"sku": "A", "product": "{not json"})"));
    EXPECT_EQ(item.sku(), "A");
    EXPECT_FALSE(item.hasProduct());
}

// A list entry that is no object, here the 7, is skipped and the later ones move up, so line l2 is
// at index 1. An object with a wrong type inside is not skipped: the qty "2" fails the whole
// order.
TEST(Records, OrderDetailLines)
{
    const auto order = OrderDetailStruct::fromMap(json(R"({
        "id": "o1", "discount": null, "order_items": [
            {"id": "l1", "product": "p1", "qty": 2.0},
            7,
            {"id": "l2", "product": {"id": "p2", "name": "Teh"}, "variant": null}
        ]})"));
    ASSERT_EQ(order.orderItems().size(), 2u);
    // The product came as a bare id, so the line stays but its product is absent.
    EXPECT_FALSE(order.orderItems()[0].hasProduct());
    EXPECT_EQ(order.orderItems()[0].product().name(), "");
    EXPECT_EQ(order.orderItems()[0].qty(), 2);
    EXPECT_EQ(order.orderItems()[1].product().name(), "Teh");
    EXPECT_FALSE(order.hasDiscount());

    EXPECT_FALSE(OrderDetailStruct::fromMap(json(R"({"order_items": null})")).hasOrderItems());
    // An absent list can still be walked over, since the accessor gives an empty one.
    EXPECT_TRUE(OrderDetailStruct::fromMap(json(R"({"order_items": null})")).orderItems().empty());
    EXPECT_THROW(OrderDetailStruct::fromMap(json(R"({"discount": "5"})")), RecordReadError);
    EXPECT_THROW(
        OrderDetailStruct::fromMap(json(R"({"order_items": [{"qty": "2"}]})")), RecordReadError);
}

// An absent quantity counts as 0, so the first call gives 1. The return value is the quantity
// after the step.
TEST(Records, IncrementQty)
{
    CartItemsStruct line;
    EXPECT_EQ(line.incrementQty(), 1);
    EXPECT_EQ(line.incrementQty(), 2);
    EXPECT_EQ(line.qty(), 2);
}

// Anything but an object gives no record here, and not an exception.
TEST(Records, MaybeFromMapNeedsAnObject)
{
    EXPECT_FALSE(OutletsStruct::maybeFromMap(json("[1]")).has_value());
    EXPECT_FALSE(OutletsStruct::maybeFromMap(json("null")).has_value());
    EXPECT_EQ(OutletsStruct::maybeFromMap(json(R"({"id": "o"})"))->id(), "o");
}

TEST(Records, SchemaHelpers)
{
    // The text "b" is skipped, so three entries give two records and "c" moves to index 1.
    const auto list = getStructList<OutletsStruct>(
        json(R"([{"id": "a"}, "b", {"id": "c"}])"), &OutletsStruct::fromMap);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].id(), "c");
    // No list at all gives no value, which the caller can tell from an empty list.
    EXPECT_FALSE(getStructList<OutletsStruct>(json("{}"), &OutletsStruct::fromMap).has_value());

    // This is a JSON string that contains JSON text, not an object. The helper has to decode it
    // first, while the object below is read directly.
    const Json text = R"({"id":"o1"})";
    EXPECT_EQ(deserializeStructParam<OutletsStruct>(&text)->id(), "o1");
    const Json object = json(R"({"id":"o2"})");
    EXPECT_EQ(deserializeStructParam<OutletsStruct>(&object)->id(), "o2");
    EXPECT_FALSE(deserializeStructParam<OutletsStruct>(nullptr).has_value());
}

// Bad back-office text never crashes a reader and raises nothing but a read error.
TEST(Records, FuzzedRepliesNeverCrash)
{
    // Pieces of JSON and not random bytes, so that some of the texts parse and get as far as the
    // record readers.
    const char *fragments[] = { "{", "}", "[", "]", "\"id\":", "\"price\":", "1", "1.5", "-0",
        "null", "true", "\"x\"", ",", "\"product\":", "\"order_items\":", "1e999" };
    // The fixed seed repeats the same texts on each run with the same C library, so a failure can
    // be found again.
    std::srand(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // The number of pieces, 1 to 12, is drawn once at the start of the loop and not at each
        // step.
        for (int i = 0, n = 1 + std::rand() % 12; i < n; ++i)
            text += fragments[std::rand() % std::size(fragments)];
        auto parsed = parseJson(std::string_view(text));
        // Text that is not JSON has been refused as it should be, and there is nothing left to
        // read.
        if (!parsed)
            continue;
        // Only the read error is caught, so any other exception ends the test as a failure. A
        // throw also skips the readers after it in this block. The lenient reader stands outside
        // the block, because it must not throw at all.
        try {
            (void)OrderDetailStruct::maybeFromMap(*parsed);
            (void)ItemsStruct::maybeFromMap(*parsed);
            (void)StocksStruct::maybeFromMap(*parsed);
        } catch (const RecordReadError &) {
        }
        (void)ItemsStruct::fromSerializableMap(*parsed);
    }
    // Getting here is the result; the macro itself checks nothing.
    SUCCEED();
}

} // namespace
