/*
 * Checks the figures of a sale from the price column of an item, through cart lines and totals, to
 * the order's JSON document. The cart tests fill a store of their own, run addScannedCodeToCart()
 * or recalculateTotals() on it and read the results back from the same store. Inputs such as
 * lines, discount and company percentages are set before the totals are recalculated, and the
 * order document is built from the store after that. Amounts are whole numbers, so the expected
 * values also fix how fractions are dropped.
 */
#include "actions/actions.h"
#include "app_state.h"
#include "sale/custom_functions.h"

#include <gtest/gtest.h>

namespace {

// Sets the plain price and, if given, the order type 2 price; the other order type columns stay
// unset. The cost is 4000 in every product made here, which the cost checks rely on.
ProductsStruct product(qint64 price, std::optional<qint64> type2 = std::nullopt)
{
    return ProductsStruct(
        { .id = "p1", .name = "Kopi", .price = price, .orderType2Price = type2, .cost = 4000 });
}

TEST(Pricing, PriceColumnByOrderType)
{
    const ItemsStruct item({ .sku = "A",
        .product = ProductsStruct({ .price = 10,
            .orderType1Price = 11,
            .orderType2Price = 12,
            .orderType3Price = 13,
            .orderType4Price = 14,
            .orderType5Price = 15 }) });
    // Types 1 to 5 pick their own column, while 0 and the values outside that range, 6 and -1,
    // take the plain price of 10.
    const qint64 expected[] = { 10, 11, 12, 13, 14, 15, 10, 10 };
    const qint64 types[] = { 0, 1, 2, 3, 4, 5, 6, -1 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(getPriceType(item, types[i]), expected[i]) << types[i];
    // No fallback from an absent order-type column to the plain price.
    EXPECT_EQ(getPriceType(ItemsStruct({ .product = product(10) }), 1), 0);
}

// The variant's id decides, not its presence. With an empty id its price of 99 is ignored and the
// product's 10 and 4000 count; with an id it takes over completely, so its missing price and cost
// give 0 instead of the product's values.
TEST(Pricing, VariantWithIdPricesTheItem)
{
    const ItemsStruct emptyId(
        { .product = product(10), .variant = VariantsStruct({ .id = "", .price = 99 }) });
    EXPECT_EQ(getPriceType(emptyId, 0), 10);
    EXPECT_EQ(getCostItem(emptyId), 4000);
    const ItemsStruct withVariant(
        { .product = product(10), .variant = VariantsStruct({ .id = "v1" }) });
    EXPECT_EQ(getPriceType(withVariant, 0), 0);
    EXPECT_EQ(getCostItem(withVariant), 0);
    EXPECT_EQ(getPriceType(ItemsStruct(), 3), 0);
}

TEST(Pricing, Discount)
{
    // 10 percent of 12345 is 1234.5 and the fraction is dropped.
    EXPECT_EQ(recalculateDiscount(12345, 10, QString("percentage")), 1234);
    // This second spelling counts as a percentage too, but the match is case-sensitive: the
    // capitalised word below falls through to a fixed amount of 10.
    EXPECT_EQ(recalculateDiscount(12345, 10, QString("percentange")), 1234);
    EXPECT_EQ(recalculateDiscount(12345, 10, QString("Percentage")), 10);
    // A fixed discount is returned as it is, even above the subtotal, and a missing type is
    // treated the same way.
    EXPECT_EQ(recalculateDiscount(100, 5000, QString("fixed")), 5000);
    EXPECT_EQ(recalculateDiscount(100, 5000, std::nullopt), 5000);
    // -10.5 becomes -10: fractions are cut towards zero, not rounded down to -11.
    EXPECT_EQ(recalculateDiscount(-105, 10, QString("percentage")), -10);
}

// Each test gets a fresh store that is separate from FFAppState::instance(), so no cart or company
// carries over from another test.
class CartTest : public ::testing::Test {
protected:
    FFAppState state;

    // Makes a cart of one line with quantity 1, so the price given is also the subtotal. The line
    // is stored without a subtotal first, then recalculateCart() works it out and the result is
    // stored back.
    void addLines(qint64 subtotal)
    {
        state.setCartItemsState({ CartItemsStruct({ .sku = "A", .qty = 1, .price = subtotal }) });
        state.setCartItemsState(recalculateCart(state.CartItemsState()));
    }
    // Replaces the whole company, so its id and code are unset afterwards; a test that needs them
    // stores a full company itself.
    void setCompany(std::optional<qint64> tax, std::optional<qint64> service)
    {
        state.setCompany(CompanyStruct({ .tax = tax, .serviceCharge = service }));
    }
};

TEST_F(CartTest, TotalsInTheirFixedOrder)
{
    addLines(12345);
    setCompany(11, 5);
    state.setCartDiscountAmount(10);
    state.setCartDiscountType("percentage");
    QList<StoreAreas> notifications;
    // Connected after the inputs are set, so the list holds only what recalculateTotals() sends.
    QObject::connect(
        &state, &FFAppState::changed, [&](StoreAreas areas) { notifications << areas; });
    recalculateTotals(state);
    EXPECT_EQ(state.cartSubtotal(), 12345);
    // The discount comes first: 12345 - 1234 = 11111. Service charge and tax are both taken from
    // that figure, 5 percent giving 555.55 and 11 percent 1222.21, each cut to a whole number. Tax
    // is not charged on the service charge, and the total is 11111 + 555 + 1222 = 12888.
    EXPECT_EQ(state.cartDiscount(), 1234);
    EXPECT_EQ(state.cartFinalSubtotal(), 11111);
    EXPECT_EQ(state.cartServiceCharge(), 555);
    EXPECT_EQ(state.cartTax(), 1222);
    EXPECT_EQ(state.cartTotal(), 12888);
    // Several totals change, but listeners hear of them once, when all are in place.
    EXPECT_EQ(notifications, QList<StoreAreas> { StoreArea::Totals }) << "one notification";
}

// Nothing is clamped at zero. The empty cart gives 0 - 5000 = -5000, the percentages follow the
// sign with -250 and -550, and the total is their sum, -5800.
TEST_F(CartTest, FixedDiscountBeyondTheSubtotalGoesNegative)
{
    setCompany(11, 5);
    state.setCartDiscountAmount(5000);
    state.setCartDiscountType("fixed");
    recalculateTotals(state); // empty cart
    EXPECT_EQ(state.cartSubtotal(), 0);
    EXPECT_EQ(state.cartDiscount(), 5000);
    EXPECT_EQ(state.cartFinalSubtotal(), -5000);
    EXPECT_EQ(state.cartServiceCharge(), -250);
    EXPECT_EQ(state.cartTax(), -550);
    EXPECT_EQ(state.cartTotal(), -5800);
}

// An unset percentage counts as 0, so the total equals the subtotal.
TEST_F(CartTest, MissingCompanyPercentsGiveZero)
{
    addLines(10000);
    setCompany(std::nullopt, std::nullopt);
    recalculateTotals(state);
    EXPECT_EQ(state.cartTax(), 0);
    EXPECT_EQ(state.cartServiceCharge(), 0);
    EXPECT_EQ(state.cartTotal(), 10000);
}

TEST_F(CartTest, ScanningTheSameSkuRaisesOneLine)
{
    // A1 appears twice in the catalogue; the second entry has a price of 1 so that picking it
    // would show. B2 has prices in both product and variant, to show which of them is used.
    state.setItemLists({ ItemsStruct({ .sku = "A1", .product = product(15000, 17000) }),
        ItemsStruct({ .sku = "A1", .product = product(1) }),
        ItemsStruct({ .sku = "B2",
            .product = product(5000),
            .variant = VariantsStruct({ .id = "v", .price = 6000, .orderType2Price = 6500 }) }) });
    state.setCartOrderType(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(addScannedCodeToCart(state, "A1"), AddToCart::Added);
    ASSERT_EQ(addScannedCodeToCart(state, "B2"), AddToCart::Added);
    // The SKU is matched exactly: neither another letter case nor a trailing space finds A1.
    EXPECT_EQ(addScannedCodeToCart(state, "a1"), AddToCart::NotFound);
    EXPECT_EQ(addScannedCodeToCart(state, "A1 "), AddToCart::NotFound);
    const auto &lines = state.CartItemsState();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].qty(), 3);
    EXPECT_EQ(lines[0].price(), 17000); // the first item with the SKU, order type 2
    // 3 x 17000, while the cost below stays the cost of one piece whatever the quantity.
    EXPECT_EQ(lines[0].subtotal(), 51000);
    EXPECT_EQ(lines[0].cost(), 4000);
    EXPECT_FALSE(lines[0].hasVariant());
    EXPECT_EQ(lines[1].price(), 6500); // the variant's order type 2 column
    EXPECT_EQ(lines[1].variant().id(), "v");
}

TEST_F(CartTest, BlankCodesDoNothingEvenWithAnItemWithoutSku)
{
    // These items would match a blank code if it were looked up: one has no SKU, the other a
    // single space. The codes must therefore be refused before the catalogue is searched.
    state.setItemLists({ ItemsStruct({ .product = product(700) }),
        ItemsStruct({ .sku = " ", .product = product(800) }) });
    for (const QString code : { "", " ", "\t", "  \r\n" })
        EXPECT_EQ(addScannedCodeToCart(state, code), AddToCart::BlankCode) << code.toStdString();
    EXPECT_TRUE(state.CartItemsState().isEmpty());
    // A blank code is ignored silently, unlike a code that is not found.
    EXPECT_EQ(addToCartMessage(AddToCart::BlankCode), std::nullopt);
}

// One item scanned under one order type. The item's SKU has to be K, because that is the code the
// test scans.
struct MissingPrice {
    const char *name;
    ItemsStruct item;
    qint64 orderType;
    std::optional<qint64> price; // none: refused
};

// GoogleTest finds this overload through the type's namespace and prints the case name for a
// parameter instead of its raw bytes.
void PrintTo(const MissingPrice &c, std::ostream *out)
{
    *out << c.name;
}

class PriceForOrderType : public CartTest, public ::testing::WithParamInterface<MissingPrice> { };

TEST_P(PriceForOrderType, AnUnsetPriceIsRefusedAndZeroIsAPrice)
{
    const MissingPrice &c = GetParam();
    state.setItemLists({ c.item });
    state.setCartOrderType(c.orderType);
    // Here an unset price is an empty optional, distinct from a price of 0, whereas getPriceType()
    // returns 0 for both.
    EXPECT_EQ(orderTypePrice(c.item, c.orderType), c.price);
    const AddToCart result = addScannedCodeToCart(state, "K");
    if (!c.price) {
        EXPECT_EQ(result, AddToCart::NoPrice);
        // A refusal must leave no line behind, not even one with a price of 0.
        EXPECT_TRUE(state.CartItemsState().isEmpty());
        return;
    }
    ASSERT_EQ(result, AddToCart::Added);
    ASSERT_EQ(state.CartItemsState().size(), 1);
    EXPECT_EQ(state.CartItemsState()[0].price(), *c.price);
}

// Only the order type 1 column is set, so the same variant has a price under type 1 and none under
// type 2.
const VariantsStruct kVariantWithType1({ .id = "v", .orderType1Price = 9000 });

INSTANTIATE_TEST_SUITE_P(Cases, PriceForOrderType,
    ::testing::Values(MissingPrice { "ProductColumnSet",
                          ItemsStruct({ .sku = "K", .product = product(10, 12) }), 2, 12 },
        MissingPrice { "ProductColumnUnset", ItemsStruct({ .sku = "K", .product = product(10) }), 2,
            std::nullopt },
        MissingPrice {
            "PlainPriceForTypeNone", ItemsStruct({ .sku = "K", .product = product(10) }), 0, 10 },
        MissingPrice { "PlainPriceUnset", ItemsStruct({ .sku = "K", .product = ProductsStruct() }),
            0, std::nullopt },
        MissingPrice { "ExplicitZero",
            ItemsStruct({ .sku = "K", .product = ProductsStruct({ .orderType3Price = 0 }) }), 3,
            0 },
        // The variant prices the item: the product's column does not stand in.
        MissingPrice { "VariantColumnUnset",
            ItemsStruct({ .sku = "K", .product = product(10, 12), .variant = kVariantWithType1 }),
            2, std::nullopt },
        MissingPrice { "VariantColumnSet",
            ItemsStruct({ .sku = "K", .product = product(10), .variant = kVariantWithType1 }), 1,
            9000 },
        MissingPrice { "NoItemAtAll", ItemsStruct({ .sku = "K" }), 4, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

// The first scan stores 12 on the line. The new catalogue has no price for order type 2, so a new
// line would be refused, but an existing line is raised from its own price: 2 x 12 = 24.
TEST_F(CartTest, AKnownLineIsRaisedAtItsOwnPriceEvenWhenTheCatalogueLostIt)
{
    state.setItemLists({ ItemsStruct({ .sku = "K", .product = product(10, 12) }) });
    state.setCartOrderType(2);
    ASSERT_EQ(addScannedCodeToCart(state, "K"), AddToCart::Added);
    state.setItemLists({ ItemsStruct({ .sku = "K", .product = product(10) }) });
    EXPECT_EQ(addScannedCodeToCart(state, "K"), AddToCart::Added);
    ASSERT_EQ(state.CartItemsState().size(), 1);
    EXPECT_EQ(state.CartItemsState()[0].qty(), 2);
    EXPECT_EQ(state.CartItemsState()[0].subtotal(), 24);
}

// Added has no message, so an empty result does not mean failure.
TEST(AddToCartMessage, TellsTheCashierWhyNothingWasAdded)
{
    EXPECT_EQ(addToCartMessage(AddToCart::NotFound), "Tidak ada");
    EXPECT_EQ(addToCartMessage(AddToCart::NoPrice), "Harga belum diatur untuk tipe pesanan ini");
    EXPECT_EQ(addToCartMessage(AddToCart::Added), std::nullopt);
}

// An empty value stands for a field absent from the record, while Json(nullptr) is a field that is
// present and null. An empty label means the type is not offered.
struct LabelCase {
    const char *name;
    std::optional<Json> value;
    std::optional<QString> label;
};

void PrintTo(const LabelCase &c, std::ostream *out)
{
    *out << c.name;
}

class OrderTypeLabel : public ::testing::TestWithParam<LabelCase> { };

TEST_P(OrderTypeLabel, OnlyNamedTypesAreOffered)
{
    const auto &value = GetParam().value;
    // The function takes a pointer, and null says that the field is absent. The address points
    // into the test parameter, which outlives the call.
    EXPECT_EQ(offeredOrderTypeLabel(value ? &*value : nullptr), GetParam().label);
}

// Text made only of spaces is treated like no name, while a number is accepted and turned into
// text.
INSTANTIATE_TEST_SUITE_P(Cases, OrderTypeLabel,
    ::testing::Values(LabelCase { "Named", Json("GoFood"), "GoFood" },
        LabelCase { "Absent", std::nullopt, std::nullopt },
        LabelCase { "Null", Json(nullptr), std::nullopt },
        LabelCase { "Empty", Json(""), std::nullopt },
        LabelCase { "Blank", Json("  "), std::nullopt },
        LabelCase { "NumberInItsTextForm", Json(3), "3" }),
    [](const auto &info) { return std::string(info.param.name); });

// Removing the line leaves the discount settings in place. On an empty cart 10 percent of 0 gives
// 0, but the same 10 read as a fixed amount is still taken off in full.
TEST_F(CartTest, RemovingTheLastLine)
{
    addLines(10000);
    state.setCartDiscountAmount(10);
    state.setCartDiscountType("percentage");
    state.removeAtIndexFromCartItemsState(0);
    recalculateTotals(state);
    EXPECT_EQ(state.cartSubtotal(), 0);
    EXPECT_EQ(state.cartDiscount(), 0);
    state.setCartDiscountType("fixed");
    recalculateTotals(state);
    EXPECT_EQ(state.cartDiscount(), 10);
}

TEST_F(CartTest, OrderDocumentTakesTheStateAsItStands)
{
    addLines(12345);
    setCompany(11, 5);
    // Replaces the company set just above, adding the id and code that the document and the order
    // number need.
    state.setCompany(CompanyStruct({ .id = "c1", .tax = 11, .serviceCharge = 5, .code = "ABC" }));
    state.setAuthUser(UserStruct({ .id = "u1" }));
    state.setOutletActive("o1");
    state.setCustomerLists({ CustomersStruct({ .id = "k1", .name = "Budi", .phone = "0812" }) });
    state.setSelectedCustomer("k1");
    state.setPaymentChannel("QRIS");
    state.setCartPaymentAmount(20000);
    recalculateTotals(state);
    // The change is worked out by the caller and only copied into the document, so it has to
    // follow recalculateTotals(): 20000 - 14319 = 5681.
    state.setCartChange(state.cartPaymentAmount() - state.cartTotal());
    // The inputs are taken from the store at this moment, so every setter has to run before this
    // call.
    const auto in = orderDocumentInputs(state);
    EXPECT_EQ(in.companyCode, "ABC");
    // The number's suffix is random, so only its prefix can be checked.
    const Json doc = buildOrderDocument(in, generateOrderNumber(in.companyCode), "t");
    EXPECT_TRUE(
        QString::fromStdString(doc["order_number"].get<std::string>()).startsWith("ABC/TRX-"));
    EXPECT_EQ(doc["user"], "u1");
    EXPECT_EQ(doc["company"], "c1");
    EXPECT_EQ(doc["outlet"], "o1");
    EXPECT_EQ(doc["customer_name"], "Budi");
    EXPECT_EQ(doc["total"], 14319); // 12345 + 1357 tax + 617 service charge
    EXPECT_EQ(doc["change"], 20000 - 14319);
    EXPECT_EQ(doc["payment_channel"], "QRIS");
}

TEST(OrderNumber, Shape)
{
    // A fixed seed makes the two numbers below repeatable. The date is written as day, month and
    // two-digit year, so 5 March 2024 gives 050324, and an empty company code still leaves the
    // leading slash.
    QRandomGenerator random(42);
    const QDateTime day(QDate(2024, 3, 5), QTime(14, 7));
    const QString number = generateOrderNumber("ABC", day, random);
    EXPECT_TRUE(number.startsWith("ABC/TRX-050324/")) << number.toStdString();
    EXPECT_TRUE(generateOrderNumber("", QDateTime(QDate(2025, 2, 1), QTime()), random)
                    .startsWith("/TRX-010225/"));
    // The suffix is drawn at random, so one sample could miss a wrong character; the loop checks
    // 500 of them. The third part between slashes must be five characters from A to Z and 0 to 9.
    for (int i = 0; i < 500; ++i) {
        const QString suffix = generateOrderNumber("X").section('/', 2);
        ASSERT_EQ(suffix.size(), 5);
        for (QChar c : suffix)
            ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << suffix.toStdString();
    }
}

// Day and hour are padded to two digits, and the month abbreviation is Indonesian, which August
// shows as Agu.
TEST(OrderTime, IndonesianPattern)
{
    EXPECT_EQ(getLocaleDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7))), "05 Mar 2024 14:07");
    EXPECT_EQ(getLocaleDateTime(QDateTime(QDate(2024, 8, 17), QTime(9, 5))), "17 Agu 2024 09:05");
}

TEST(OrderItems, TwelveMembersPerLine)
{
    const QList<CartItemsStruct> lines = {
        CartItemsStruct({ .sku = "A",
            .qty = 3,
            .price = 15000,
            .subtotal = 45000,
            .product = ProductsStruct({ .id = "p1" }),
            .cost = 12000,
            .discountAmount = 9,
            .note = "less sugar" }),
        CartItemsStruct({ .sku = "B", .variant = VariantsStruct({ .id = "" }) }),
        CartItemsStruct({ .sku = "C", .qty = 1, .variant = VariantsStruct({ .id = "v9" }) }),
    };
    const auto items = generateOrderItems("o1", "c1", lines);
    ASSERT_EQ(items.size(), 3);
    // The whole text is compared, so the order of the members matters as well. The line's note and
    // discount of 9 are not carried over, and total_cost is 12000 x 3 = 36000.
    EXPECT_EQ(items[0].dump(),
        R"({"company":"c1","outlet":"o1","product":"p1","variant":null,"cost":12000,"price":15000,)"
        R"("qty":3,"subtotal":45000,"status":"pending","note":"","discount_amount":0,"total_cost":36000})");
    // The missing ids differ: a line without a product gives an empty string, a variant with an
    // empty id gives null. An unset quantity is written as 0.
    EXPECT_EQ(items[1]["product"], "");
    EXPECT_EQ(items[1]["variant"], nullptr);
    EXPECT_EQ(items[1]["qty"], 0);
    EXPECT_EQ(items[2]["variant"], "v9");
    EXPECT_TRUE(generateOrderItems("o", "c", {}).isEmpty());
}

TEST(OrderDocument, WalkInAndCustomer)
{
    OrderDocumentInputs in;
    in.userId = "u1";
    in.companyId = "c1";
    in.outletActive = "o1";
    in.customerLists = { CustomersStruct({ .name = "Walk-in" }),
        CustomersStruct({ .id = "k1", .name = "Budi", .phone = "0812" }) };
    // This is the discount as entered, and it goes into discount_amount unchanged. The document's
    // subtotal is the one after discount, 11111, while 12345 appears as original_subtotal.
    in.cartDiscountAmount = 10;
    in.cartSubtotal = 12345;
    in.cartFinalSubtotal = 11111;
    in.paymentChannel = "Cash";
    // No customer is selected, so the customer is null and the type walk-in.
    const Json walkIn = buildOrderDocument(in, "ABC/TRX-050324/AAAAA", "05 Mar 2024 14:07");
    EXPECT_EQ(walkIn.dump(),
        R"({"order_number":"ABC/TRX-050324/AAAAA","user":"u1","company":"c1","outlet":"o1",)"
        R"("customer":null,"customer_name":"Walk-in","customer_phone":"","customer_type":"walk-in",)"
        R"("discount":null,"discount_amount":10,"service_charge":0,"subtotal":11111,)"
        R"("original_subtotal":12345,"total":0,"tax":0,"cash_collected":0,"change":0,)"
        R"("payment_channel":"Cash","note":"","payment_note":"","order_type":"",)"
        R"("order_time":"05 Mar 2024 14:07","status":"pending"})");
    // The same inputs are used again with only the selections changed; the selected id is looked
    // up in the customer list for name and phone.
    in.selectedCustomer = "k1";
    in.selectedDiscount = "d1";
    const Json customer = buildOrderDocument(in, "n", "t");
    EXPECT_EQ(customer["customer"], "k1");
    EXPECT_EQ(customer["customer_name"], "Budi");
    EXPECT_EQ(customer["customer_phone"], "0812");
    EXPECT_EQ(customer["customer_type"], "customer");
    EXPECT_EQ(customer["discount"], "d1");
    // An id that is not in the list gives an empty name and does not fall back to Walk-in.
    in.selectedCustomer = "nobody";
    EXPECT_EQ(buildOrderDocument(in, "n", "t")["customer_name"], "");
}

} // namespace
