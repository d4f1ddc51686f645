#pragma once

// Sales checked out against the local back office without the screens, and
// what the back office then holds. Include only in *_backoffice_test.cpp
// files.
#include "actions/actions.h"
#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/core/ff_util.h"
#include "support/app_fixture.h"
#include "till/checkout.h"

#include <algorithm>

namespace test_support {

using namespace DirectusDevGroup;

// ---- what the back office holds, read with the cashier's token --------------

// Every stored order with this number, with its lines.
inline QList<Json> ordersNumbered(const QString &number, const QString &token)
{
    return dataRows(run(getOrderCall.call(QStringLiteral("filter[order_number][_eq]=")
            + encodeUriComponent(number) + QStringLiteral("&fields=*,order_items.*"),
        token)));
}

// The stock of a catalogue item at an outlet; -1 when it has no stock row.
inline qint64 stockOf(const ItemsStruct &item, const QString &outlet, const QString &token)
{
    const auto reply = run(getStocksCall.call("fields=*.*&filter[outlet][_eq]="
            + encodeUriComponent(outlet) + "&filter[deleted][_eq]=false",
        token));
    for (const Json &row : dataRows(reply)) {
        const auto stock = StocksStruct::fromMap(row);
        if (stock.items().id() == item.id())
            return stock.stock();
    }
    return -1;
}

// Each member of `expected` as the back office holds it: keys of integer-keyed
// collections come back as numbers, so members compare in their text form.
inline void expectHolds(const Json &stored, const Json &expected, const char *what)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        ASSERT_TRUE(stored.contains(it.key())) << what << " has no " << it.key();
        EXPECT_EQ(jsonText(&stored[it.key()]).toStdString(), jsonText(&it.value()).toStdString())
            << what << " member " << it.key();
    }
}

inline QString lineKey(const Json &line)
{
    return jsonText(&line["product"]) + QLatin1Char('/') + jsonText(&line["variant"]);
}

inline void expectLines(const Json &stored, QList<Json> expected)
{
    ASSERT_TRUE(stored.contains("order_items"));
    QList<Json> lines;
    for (const Json &line : stored["order_items"])
        lines << line;
    ASSERT_EQ(lines.size(), expected.size());
    const auto byProduct = [](const Json &a, const Json &b) { return lineKey(a) < lineKey(b); };
    std::sort(lines.begin(), lines.end(), byProduct);
    std::sort(expected.begin(), expected.end(), byProduct);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(expected[i].size(), 12u);
        expectHolds(lines[i], expected[i], "the line");
    }
}

class CheckoutTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        token = demoToken();
        catalogue = readCatalogue();
        timeLimit = ApiManager::instance().timeLimitMs();
    }
    void TearDown() override
    {
        useBackOffice(info);
        ApiManager::instance().setTimeLimitMs(timeLimit);
    }

    QList<ItemsStruct> readCatalogue() const
    {
        QList<ItemsStruct> items;
        for (const Json &row : dataRows(run(getItemsCall.call(token))))
            items << ItemsStruct::fromMap(row);
        return items;
    }
    ItemsStruct item(const QString &sku) const
    {
        const auto found = std::find_if(catalogue.begin(), catalogue.end(),
            [&](const ItemsStruct &i) { return i.sku() == sku; });
        EXPECT_NE(found, catalogue.end()) << sku.toStdString();
        return found == catalogue.end() ? ItemsStruct() : *found;
    }
    qint64 stock(const QString &sku) const { return stockOf(item(sku), demoOutlet(), token); }
    QList<Json> orders(const QString &number) const { return ordersNumbered(number, token); }

    // A sale of these lines as the till builds it, without the screens.
    CheckoutSale saleOf(const QList<std::pair<QString, qint64>> &skus) const
    {
        QList<CartItemsStruct> lines;
        for (const auto &[sku, qty] : skus) {
            CartItemsStruct line = newCartLine(item(sku), 0);
            line.setQty(qty);
            lines << line;
        }
        lines = recalculateCart(lines);
        OrderDocumentInputs in;
        in.companyCode = QStringLiteral("DEMO");
        in.companyId = infoText(info, "company_id");
        in.userId = infoText(info, "cashier_user");
        in.outletActive = demoOutlet();
        in.cartSubtotal = in.cartFinalSubtotal = in.cartTotal = recalculateSubtotal(lines);
        in.cartPaymentAmount = in.cartTotal;
        in.paymentChannel = QStringLiteral("Cash");
        return { in, generateOrderItems(in.outletActive, in.companyId, lines) };
    }

    CheckoutResult pay(FFAppState &state, const CheckoutSale &sale) const
    {
        return run(checkout(state, sale, token));
    }

    QString token;
    QList<ItemsStruct> catalogue;
    int timeLimit = 0;
};

} // namespace test_support
