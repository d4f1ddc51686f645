// Every endpoint once against the real local back office started by the
// test fixture (scripts/backoffice/fixture).
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/backoffice_settings.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/items_struct.h"
#include "backend/schema/structs/order_detail_struct.h"
#include "backend/schema/structs/stocks_struct.h"
#include "ff/custom_functions.h"
#include "support/backoffice_info.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace test_support;
using namespace DirectusDevGroup;

namespace {

class BackOfficeTest : public ::testing::Test {
protected:
    static inline Json info;
    static inline QString token;

    static void SetUpTestSuite()
    {
        info = backOfficeInfo();
        useBackOffice(info);
        const auto login = run(authLoginCall.call(
            infoText(info, "business_id"), infoText(info, "user_id"), infoText(info, "pin")));
        if (login.get("$.status") == Json(true)) {
            const auto value = login.get("$.token");
            token = jsonText(value ? &*value : nullptr);
        }
    }
    void SetUp() override
    {
        ASSERT_FALSE(info.is_null()) << "the back office fixture did not start";
        ASSERT_FALSE(token.isEmpty()) << "the demo cashier could not sign in";
    }

    QList<Json> list(const ApiCallResponse &r, const char *path = "$.data")
    {
        QList<Json> out;
        if (auto data = r.get(path, true))
            for (const Json &e : *data)
                out << e;
        return out;
    }
};

TEST_F(BackOfficeTest, LoginAcceptsTheDemoCashierAndRefusesAWrongPin)
{
    const auto wrong
        = run(authLoginCall.call(infoText(info, "business_id"), infoText(info, "user_id"), "0000x"));
    EXPECT_TRUE(wrong.succeeded());
    EXPECT_EQ(wrong.get("$.status"), Json(false));
    const auto quoted = run(authLoginCall.call("DE\"MO", infoText(info, "user_id"), infoText(info, "pin")));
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
    EXPECT_EQ(companyRecord.tax(), 11);
    EXPECT_EQ(companyRecord.serviceCharge(), 5);

    EXPECT_TRUE(run(getProductsCall.call(token)).succeeded());
    const auto items = run(getItemsCall.call(token));
    ASSERT_TRUE(items.succeeded());
    const auto itemRows = list(items);
    EXPECT_GE(itemRows.size(), 20);
    for (const Json &row : itemRows)
        EXPECT_NO_THROW(ItemsStruct::fromMap(row));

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
    const auto added = run(addCustomerCall.call(
        Json { { "name", "Budi \"B\"" }, { "phone", "0812" }, { "email", "b@x.id" },
            { "company", toUtf8(infoText(info, "company_id")) } },
        token));
    EXPECT_TRUE(added.succeeded()) << added.statusCode;
    const auto found = run(getCustomersCall.call(
        "filter[name][_contains]=" + encodeUriComponent("Budi \"B\""), token));
    EXPECT_EQ(list(found).size(), 1);
}

qint64 stockOf(const QList<Json> &rows, const QString &product, const QString &variant)
{
    for (const Json &row : rows) {
        const auto s = StocksStruct::fromMap(row);
        if (s.product().id() == product && s.variant().id() == variant)
            return s.stock();
    }
    return -1;
}

TEST_F(BackOfficeTest, CheckoutStoresTheOrderAndDeductsStockOnce)
{
    const QString outlet = jsonText(&list(run(getOutletsCall.call(token)))[0]["id"]);
    const auto items = list(run(getItemsCall.call(token)));
    const ItemsStruct item = ItemsStruct::fromMap(items[0]);
    CartItemsStruct line = newCartLine(item, 0);
    line.setQty(2);
    line.setSubtotal(line.price() * 2);

    const QString stockQuery = "fields=*.*&filter[outlet][_eq]=" + encodeUriComponent(outlet);
    const qint64 before = stockOf(
        list(run(getStocksCall.call(stockQuery, token))), item.product().id(), line.variant().id());

    OrderDocumentInputs in;
    in.companyId = infoText(info, "company_id");
    const auto me = run(getMeCall.call(token)).get("$.data.id");
    in.userId = jsonText(me ? &*me : nullptr);
    in.outletActive = outlet;
    in.cartSubtotal = in.cartFinalSubtotal = in.cartTotal = line.subtotal();
    in.paymentChannel = "Cash";
    const auto created = run(createOrderJsonCall.call(
        buildOrderDocument(in, generateOrderNumber("DEMO"), getLocaleDateTime()), token));
    ASSERT_TRUE(created.succeeded())
        << created.statusCode << " "
        << (created.jsonBody ? created.jsonBody->dump() : std::string());
    const auto id = created.get("$.data.id");
    ASSERT_TRUE(id.has_value());
    const QString orderId = jsonText(&*id);

    const auto lines = generateOrderItems(outlet, in.companyId, { line });
    EXPECT_TRUE(run(updateFillOrderItemsCall.call(orderId, lines, token)).succeeded());
    EXPECT_TRUE(run(updateStockByCheckoutCall.call(orderId, token)).succeeded());
    EXPECT_TRUE(run(updateStockByCheckoutCall.call(orderId, token)).succeeded());
    const qint64 after = stockOf(
        list(run(getStocksCall.call(stockQuery, token))), item.product().id(), line.variant().id());
    ASSERT_GE(before, 0) << "the demo item has no stock row at the outlet";
    EXPECT_EQ(after, before - 2); // the second trigger deducts nothing

    const auto back = run(getOrderDetailCall.call(orderId, "fields=*.*.* ", token));
    ASSERT_TRUE(back.succeeded());
    EXPECT_EQ(*back.get("$.data.total"), line.subtotal());
    const auto detail = run(getOrderDetailCall.call(orderId, "fields=*.*,order_items.*.*", token));
    ASSERT_TRUE(detail.succeeded());
    const auto order = OrderDetailStruct::fromMap(*detail.get("$.data"));
    ASSERT_EQ(order.orderItems().size(), 1u);
    EXPECT_EQ(order.orderItems()[0].qty(), 2);
    EXPECT_TRUE(run(getOrderDetailCall.call(orderId, "", token)).succeeded());
    EXPECT_TRUE(run(updateFillOrderItemsCall.call(orderId, {}, token)).succeeded());
}

} // namespace
