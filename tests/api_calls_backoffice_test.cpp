// Every endpoint once against the real local back office started by the
// test fixture (scripts/backoffice/fixture).
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/backoffice_settings.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/customers_struct.h"
#include "backend/schema/structs/items_struct.h"
#include "backend/schema/structs/order_detail_struct.h"
#include "backend/schema/structs/orders_struct.h"
#include "backend/schema/structs/stocks_struct.h"
#include "sale/custom_functions.h"
#include "support/backoffice_info.h"
#include "support/event_loop.h"
#include "till/discounts.h"
#include "till/outlet_lists.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace test_support;
using namespace DirectusDevGroup;

namespace {

// Signs in once for the whole suite and keeps the fixture's details and the token in static
// members, so all tests share one session. Nothing here undoes what a test writes, which is why
// the checkouts compare stock with a reading taken just before.
class BackOfficeTest : public ::testing::Test {
protected:
    static inline Json info;
    static inline QString token;

    static void SetUpTestSuite()
    {
        info = backOfficeInfo();
        // Has to come before the sign-in, which is itself a request to the back office.
        useBackOffice(info);
        const auto login = run(authLoginCall.call(
            infoText(info, "business_id"), infoText(info, "user_id"), infoText(info, "pin")));
        // A refused sign-in is still a successful call, so the status in the body decides. Without
        // a true status the token stays empty and SetUp stops each test.
        if (login.get("$.status") == Json(true)) {
            const auto value = login.get("$.token");
            token = jsonText(value ? &*value : nullptr);
        }
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use info
        // and token without checking them again.
        ASSERT_FALSE(info.is_null()) << "the back office fixture did not start";
        ASSERT_FALSE(token.isEmpty()) << "the demo cashier could not sign in";
    }

    // Copies the elements found at the path into a list. When the reply has nothing there the list
    // is empty, so callers check its size before they rely on a row.
    QList<Json> list(const ApiCallResponse &r, const char *path = "$.data")
    {
        QList<Json> out;
        if (auto data = r.get(path, true))
            for (const Json &e : *data)
                out << e;
        return out;
    }
};

// The accepting half is covered by SetUp, which fails this test when the suite got no token; the
// body tries the refusals.
TEST_F(BackOfficeTest, LoginAcceptsTheDemoCashierAndRefusesAWrongPin)
{
    const auto wrong = run(
        authLoginCall.call(infoText(info, "business_id"), infoText(info, "user_id"), "0000x"));
    EXPECT_TRUE(wrong.succeeded());
    EXPECT_EQ(wrong.get("$.status"), Json(false));
    // A double quote in the business id would break a JSON body put together without escaping. It
    // has to arrive as an ordinary wrong id and be refused like one.
    const auto quoted
        = run(authLoginCall.call("DE\"MO", infoText(info, "user_id"), infoText(info, "pin")));
    EXPECT_EQ(quoted.get("$.status"), Json(false));
}

TEST_F(BackOfficeTest, ReadsEveryCollection)
{
    const auto me = run(getMeCall.call(token));
    ASSERT_TRUE(me.succeeded());
    EXPECT_TRUE(me.get("$.data.id").has_value());

    const auto company = run(getCompanyCall.call(token));
    ASSERT_TRUE(company.succeeded());
    const auto companyRecord = CompanyStruct::fromMap(*company.get("$.data[0]"));
    // These figures, and the exact counts below, belong to the demo data; a change there has to be
    // made here too.
    EXPECT_EQ(companyRecord.tax(), 11);
    EXPECT_EQ(companyRecord.serviceCharge(), 5);

    EXPECT_TRUE(run(getProductsCall.call(token)).succeeded());
    const auto items = run(getItemsCall.call(token));
    ASSERT_TRUE(items.succeeded());
    const auto itemRows = list(items);
    EXPECT_GE(itemRows.size(), 20);
    for (const Json &row : itemRows)
        EXPECT_NO_THROW(ItemsStruct::fromMap(row));

    // A lower bound, because AddsACustomer leaves one more customer behind; no test here adds a
    // discount or an outlet, so those counts are exact.
    EXPECT_GE(list(run(getCustomersCall.call("filter[deleted][_eq]=false", token))).size(), 3);
    EXPECT_EQ(list(run(getDiscountsCall.call(token))).size(), 3);
    const auto outlets = list(run(getOutletsCall.call(token)));
    ASSERT_EQ(outlets.size(), 2);
    const QString outlet = jsonText(&outlets[0]["id"]);
    const auto stocks = run(getStocksCall.call("fields=*.*&filter[outlet][_eq]="
            + encodeUriComponent(outlet) + "&filter[deleted][_eq]=false",
        token));
    ASSERT_TRUE(stocks.succeeded());
    for (const Json &row : list(stocks, "$.data[:]"))
        EXPECT_NO_THROW(StocksStruct::fromMap(row));
}

TEST_F(BackOfficeTest, AddsACustomer)
{
    // The quotes in the name must survive the JSON body on the way in and the percent-encoded
    // filter on the way back.
    const auto added = run(addCustomerCall.call(
        Json { { "name", "Budi \"B\"" }, { "phone", "0812" }, { "email", "b@x.id" },
            { "company", toUtf8(infoText(info, "company_id")) } },
        token));
    EXPECT_TRUE(added.succeeded()) << added.statusCode;
    const auto found = run(getCustomersCall.call(
        "filter[name][_contains]=" + encodeUriComponent("Budi \"B\""), token));
    // Exactly one match, so the back office must not still hold this customer from an earlier run.
    EXPECT_EQ(list(found).size(), 1);
}

// Finds the stock of one product and variant pair; both ids must match, so for a line without a
// variant the row's variant id must be empty too. No such row gives -1, which keeps it apart from
// a real stock of 0.
qint64 stockOf(const QList<Json> &rows, const QString &product, const QString &variant)
{
    for (const Json &row : rows) {
        const auto s = StocksStruct::fromMap(row);
        if (s.product().id() == product && s.variant().id() == variant)
            return s.stock();
    }
    return -1;
}

// The steps depend on each other: creating the order yields the id, the lines are stored under
// that id, and the stock trigger works from the id alone. Stock is read before the first step and
// after the last.
TEST_F(BackOfficeTest, CheckoutStoresTheOrderAndDeductsStockOnce)
{
    const QString outlet = jsonText(&list(run(getOutletsCall.call(token)))[0]["id"]);
    const auto items = list(run(getItemsCall.call(token)));
    const ItemsStruct item = ItemsStruct::fromMap(items[0]);
    CartItemsStruct line = newCartLine(item, 0);
    line.setQty(2);
    // Set by hand to agree with the new quantity, since the order's totals below are copied from
    // it.
    line.setSubtotal(line.price() * 2);

    const QString stockQuery = "fields=*.*&filter[outlet][_eq]=" + encodeUriComponent(outlet);
    // Must be read before the trigger runs, or there is nothing to measure the deduction against.
    const qint64 before = stockOf(
        list(run(getStocksCall.call(stockQuery, token))), item.product().id(), line.variant().id());

    OrderDocumentInputs in;
    in.companyId = infoText(info, "company_id");
    const auto me = run(getMeCall.call(token)).get("$.data.id");
    in.userId = jsonText(me ? &*me : nullptr);
    in.outletActive = outlet;
    // All three amounts are the one line's subtotal, so the total the server stored can be
    // compared with it below.
    in.cartSubtotal = in.cartFinalSubtotal = in.cartTotal = line.subtotal();
    in.paymentChannel = "Cash";
    const auto created = run(createOrderJsonCall.call(
        buildOrderDocument(in, generateOrderNumber("DEMO"), getLocaleDateTime()), token));
    // Stops here with the server's answer, as every later step needs the id of the created order.
    ASSERT_TRUE(created.succeeded())
        << created.statusCode << " "
        << (created.jsonBody ? created.jsonBody->dump() : std::string());
    const auto id = created.get("$.data.id");
    ASSERT_TRUE(id.has_value());
    const QString orderId = jsonText(&*id);

    const auto lines = generateOrderItems(outlet, in.companyId, { line });
    EXPECT_TRUE(run(updateFillOrderItemsCall.call(orderId, lines, token)).succeeded());
    EXPECT_TRUE(run(updateStockByCheckoutCall.call(orderId, token)).succeeded());
    // Repeated on purpose: the second call must succeed too, yet take nothing. From a stock of 10
    // the two calls must leave 8, not 6.
    EXPECT_TRUE(run(updateStockByCheckoutCall.call(orderId, token)).succeeded());
    const qint64 after = stockOf(
        list(run(getStocksCall.call(stockQuery, token))), item.product().id(), line.variant().id());
    // Checked ahead of the difference, so that a missing row (-1) is reported as such and not as a
    // wrong deduction.
    ASSERT_GE(before, 0) << "the demo item has no stock row at the outlet";
    EXPECT_EQ(after, before - 2); // the second trigger deducts nothing

    const auto back = run(getOrderDetailCall.call(orderId, "fields=*.*.* ", token));
    ASSERT_TRUE(back.succeeded());
    EXPECT_EQ(*back.get("$.data.total"), line.subtotal());
    // The second level under order_items brings each line's own relations along, not just their
    // keys.
    const auto detail = run(getOrderDetailCall.call(orderId, "fields=*.*,order_items.*.*", token));
    ASSERT_TRUE(detail.succeeded());
    const auto order = OrderDetailStruct::fromMap(*detail.get("$.data"));
    ASSERT_EQ(order.orderItems().size(), 1u);
    EXPECT_EQ(order.orderItems()[0].qty(), 2);
    // An empty query and an empty list of lines must be accepted as well. They come last, so
    // sending no lines cannot disturb the checks above.
    EXPECT_TRUE(run(getOrderDetailCall.call(orderId, "", token)).succeeded());
    EXPECT_TRUE(run(updateFillOrderItemsCall.call(orderId, {}, token)).succeeded());
}

// The local back office keys Companies, Outlets, Items, Customers and
// Discounts with auto-increment integers and Products, Variants, Orders and
// Stocks with UUIDs, as real ones do either way.
bool isDigits(const QString &text)
{
    // Anchored at both ends and needing at least one digit, so neither an empty id nor a UUID that
    // starts with digits counts as an integer key.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// The key as the server sent it: must be a JSON number for the test to mean anything.
QString numberKey(const Json &row)
{
    const Json &id = row.at("id");
    EXPECT_TRUE(id.is_number_integer()) << row.dump();
    // The expectation above does not stop the function. For a key sent as text, get throws, and
    // that too fails the test.
    return QString::number(id.get<qint64>());
}

// Finds an item's stock row by the item's own id, where stockOf goes by product and variant. The
// first match wins, and it is returned as a copy, so it stays valid when the list is gone.
std::optional<StocksStruct> stockRow(const QList<Json> &rows, const ItemsStruct &item)
{
    for (const Json &row : rows) {
        const auto s = StocksStruct::fromMap(row);
        if (s.items().id() == item.id())
            return s;
    }
    return std::nullopt;
}

// Compares the id each record holds with the number in the raw row: a key sent as 7 must read as
// the text "7", with no fraction or quotes.
TEST_F(BackOfficeTest, IntegerKeysReadAsTheirDigits)
{
    const auto company = run(getCompanyCall.call(token));
    ASSERT_TRUE(company.succeeded());
    const Json companyRow = *company.get("$.data[0]");
    EXPECT_EQ(CompanyStruct::fromMap(companyRow).id(), numberKey(companyRow));

    int withVariant = 0;
    for (const Json &row : list(run(getItemsCall.call(token)))) {
        const auto item = ItemsStruct::fromMap(row);
        EXPECT_EQ(item.id(), numberKey(row));
        EXPECT_FALSE(isDigits(item.product().id())) << "products keep UUID keys";
        withVariant += item.hasVariant() ? 1 : 0;
    }
    // Makes sure the catalogue holds both kinds of item, or the loop would have said nothing about
    // those with variants.
    EXPECT_GT(withVariant, 0);

    const auto customers = list(run(getCustomersCall.call("filter[deleted][_eq]=false", token)));
    ASSERT_FALSE(customers.isEmpty());
    for (const Json &row : customers)
        EXPECT_EQ(CustomersStruct::fromMap(row).id(), numberKey(row));

    const auto outletsReply = run(getOutletsCall.call(token));
    const auto outlets = outletChoices(outletsReply);
    ASSERT_EQ(outlets.size(), 2);
    // The same reply is read twice, as choices and as raw rows, so this also holds the choices to
    // the order of the rows.
    EXPECT_EQ(outlets[0].id, numberKey(list(outletsReply)[0]));
    EXPECT_TRUE(isDigits(outlets[1].id)) << outlets[1].id.toStdString();

    const auto discount = discountChoice(list(run(getDiscountsCall.call(token)))[0]);
    ASSERT_TRUE(discount);
    EXPECT_TRUE(isDigits(discount->id)) << discount->id.toStdString();
}

// The till sends every key as text (a JSON string, a path or a filter); the
// server takes the digits for its integer keys and relations.
TEST_F(BackOfficeTest, CheckoutWithIntegerKeysStoresTheOrderAndDeductsStock)
{
    // The second outlet, while the other checkout sells from the first, so the two tests draw on
    // different stock rows.
    const QString outlet = outletChoices(run(getOutletsCall.call(token)))[1].id;
    QList<ItemsStruct> catalogue;
    for (const Json &row : list(run(getItemsCall.call(token))))
        catalogue << ItemsStruct::fromMap(row);
    // Both searches return iterators into the catalogue, which must stay unchanged until the last
    // use of plain and varied at the end of the test.
    const auto plain = std::find_if(
        catalogue.begin(), catalogue.end(), [](const ItemsStruct &i) { return !i.hasVariant(); });
    const auto varied = std::find_if(
        catalogue.begin(), catalogue.end(), [](const ItemsStruct &i) { return i.hasVariant(); });
    ASSERT_TRUE(plain != catalogue.end() && varied != catalogue.end());
    QList<CartItemsStruct> cart { newCartLine(*plain, 1), newCartLine(*varied, 1) };
    cart[1].setQty(3);
    // Has to follow the quantity change and come before the totals and the order lines are taken
    // from the cart.
    cart = recalculateCart(cart);

    // The outlet goes in without encoding, which holds because its key is digits only.
    const QString stockQuery
        = "fields=*.*&filter[outlet][_eq]=" + outlet + "&filter[deleted][_eq]=false";
    const auto stocksBefore = list(run(getStocksCall.call(stockQuery, token)));
    const auto plainBefore = stockRow(stocksBefore, *plain);
    const auto variedBefore = stockRow(stocksBefore, *varied);
    ASSERT_TRUE(plainBefore && variedBefore) << "the demo items have no stock rows at the outlet";
    // The filter carried the key as text; this shows that the server matched it to the right
    // outlet.
    EXPECT_EQ(plainBefore->outlet().id(), outlet);

    QList<CustomersStruct> customers;
    for (const Json &row : list(run(getCustomersCall.call("filter[deleted][_eq]=false", token))))
        customers << CustomersStruct::fromMap(row);
    const auto company = CompanyStruct::fromMap(*run(getCompanyCall.call(token)).get("$.data[0]"));
    const auto discount = discountChoice(list(run(getDiscountsCall.call(token)))[0]);
    ASSERT_TRUE(discount);

    OrderDocumentInputs in;
    in.companyId = company.id();
    const auto me = run(getMeCall.call(token)).get("$.data.id");
    in.userId = jsonText(me ? &*me : nullptr);
    in.outletActive = outlet;
    in.selectedCustomer = customers[0].id();
    // The list goes in beside the chosen id, and the order must later come back with that
    // customer's name.
    in.customerLists = customers;
    in.selectedDiscount = discount->id;
    // A discount is selected, yet the three amounts stay at the cart's subtotal; this test checks
    // keys and stock, and none of the amounts.
    in.cartSubtotal = in.cartFinalSubtotal = in.cartTotal = recalculateSubtotal(cart);
    in.paymentChannel = "Cash";
    const QString number = generateOrderNumber(company.code());
    const auto created
        = run(createOrderJsonCall.call(buildOrderDocument(in, number, getLocaleDateTime()), token));
    ASSERT_TRUE(created.succeeded())
        << created.statusCode << " "
        << (created.jsonBody ? created.jsonBody->dump() : std::string());
    const Json stored = *created.get("$.data");
    // The keys went out as text and must be stored as numbers: "2" sent has to come back as 2, and
    // a JSON string would not compare equal.
    EXPECT_EQ(stored.at("outlet"), Json(outlet.toLongLong()));
    EXPECT_EQ(stored.at("customer"), Json(customers[0].id().toLongLong()));
    EXPECT_EQ(stored.at("company"), Json(company.id().toLongLong()));
    EXPECT_EQ(stored.at("discount"), Json(discount->id.toLongLong()));
    const QString orderId = jsonText(&stored.at("id"));

    // The lines must be in place before the trigger, which is given nothing but the order's id.
    ASSERT_TRUE(run(updateFillOrderItemsCall.call(
                        orderId, generateOrderItems(outlet, company.id(), cart), token))
                    .succeeded());
    const auto stock = run(updateStockByCheckoutCall.call(orderId, token));
    ASSERT_TRUE(stock.succeeded()) << stock.statusCode;
    // Counts lines, not pieces: 1 of the plain item and 3 of the varied one are 4 pieces but 2
    // deductions.
    EXPECT_EQ(stock.get("$.deducted"), Json(2));

    const auto stocksAfter = list(run(getStocksCall.call(stockQuery, token)));
    // The quantities differ, so deductions swapped between the two items would show.
    EXPECT_EQ(stockRow(stocksAfter, *plain)->stock(), plainBefore->stock() - 1);
    EXPECT_EQ(stockRow(stocksAfter, *varied)->stock(), variedBefore->stock() - 3);

    const auto detail = run(getOrderDetailCall.call(orderId, "fields=*.*,order_items.*.*", token));
    ASSERT_TRUE(detail.succeeded());
    const auto order = OrderDetailStruct::fromMap(*detail.get("$.data"));
    EXPECT_EQ(order.outlet().id(), outlet);
    EXPECT_EQ(order.customerName(), customers[0].name());
    ASSERT_EQ(order.orderItems().size(), 2u);
    // Lines come back in key order, and these keys are random UUIDs.
    QStringList variants;
    for (const OrderDetailItemsStruct &line : order.orderItems())
        variants << line.variant().id();
    variants.sort();
    // The plain item's line reads as an empty variant id, and empty text sorts before any UUID, so
    // the expected order is fixed however the rows arrive.
    EXPECT_EQ(variants, QStringList({ QString(), varied->variant().id() }));
    // Here the customer is an object, because the query expands relations; in the reply to the
    // creation it was the bare number.
    const auto customer = detail.get("$.data.customer.id");
    EXPECT_EQ(jsonText(customer ? &*customer : nullptr), customers[0].id());

    // The transactions list filters on the outlet's digits.
    const auto found = list(run(getOrderCall.call("filter[outlet][_eq]=" + outlet
            + "&filter[order_number][_eq]=" + encodeUriComponent(number),
        token)));
    // The order number narrows the outlet's orders to this one, and the row must exist before it
    // is read below.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(OrdersStruct::fromMap(found[0]).id(), orderId);
}

} // namespace
