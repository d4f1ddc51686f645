#include "campaign/campaign_cashier.h"

#include "sale/custom_functions.h"

namespace campaign {

namespace {

// Only what the till can ring up: items priced for the default order type.
QList<ItemsStruct> sellable(const QList<ItemsStruct> &catalogue)
{
    QList<ItemsStruct> items;
    for (const ItemsStruct &item : catalogue)
        if (orderTypePrice(item, 0))
            items << item;
    return items;
}

} // namespace

Cashier::Cashier(quint32 seed, const QList<ItemsStruct> &catalogue)
    : random_(seed)
    , catalogue_(sellable(catalogue))
{
}

int Cashier::draw(int lowest, int highest)
{
    return std::uniform_int_distribution<int>(lowest, highest)(random_);
}

QList<CartPick> Cashier::drawCart()
{
    QList<ItemsStruct> left = catalogue_;
    QList<CartPick> picks;
    const int lines = std::min<int>(draw(1, 4), int(left.size()));
    for (int i = 0; i < lines; ++i) {
        const ItemsStruct item = left.takeAt(draw(0, int(left.size()) - 1));
        picks << CartPick { item, draw(1, 3) };
    }
    return picks;
}

bool Cashier::sendsOutbox()
{
    return draw(0, 1) == 1;
}

bool Cashier::tryAgain(const CheckoutResult &result, int presses, int patience) const
{
    return !backOfficeAway(result.failedStatus) || presses < patience;
}

SaleRecord Cashier::sell(CampaignTill &till, int index)
{
    SaleRecord sale { .index = index };
    const QList<CartPick> picks = drawCart();
    for (const CartPick &pick : picks)
        sale.qtyByItem[pick.item.id()] += pick.qty;
    const int patience = draw(1, 4);
    till.ringUp(picks);
    while (sale.presses < kMostPresses) {
        const CheckoutResult result = till.payNow();
        ++sale.presses;
        sale.lines = till.orderItems();
        if (sale.orderNumber.isEmpty())
            sale.orderNumber = result.orderNumber;
        sale.renumbered = sale.renumbered || result.orderNumber != sale.orderNumber;
        if (result.paid) {
            sale.end = SaleEnd::Paid;
            return sale;
        }
        if (!tryAgain(result, sale.presses, patience) && till.keepForLater()) {
            sale.end = SaleEnd::Kept;
            return sale;
        }
    }
    return sale;
}

} // namespace campaign
