/*
 * Prices cart lines, totals a cart and turns the result into the JSON of an order. newCartLine
 * takes price and cost from an item, recalculateCart fills in the line subtotals, and cartTotals
 * builds on those. generateOrderItems and buildOrderDocument then copy the amounts they are handed
 * and do not work the totals out again, so the caller has to bring them up to date first.
 */
#include "sale/custom_functions.h"

#include "ff/core/ff_util.h"

namespace {

// The record that prices an item: its variant when that has a non-empty id.
template <typename Use> auto withPricingRecord(const ItemsStruct &item, Use use)
{
    // use is called with one of two record types, and both calls must return the same type, since
    // the deduced return type can be only one.
    const VariantsStruct variant = item.variant();
    if (!variant.id().isEmpty())
        return use(variant);
    return use(item.product());
}

template <typename R> std::optional<qint64> priceColumn(const R &record, qint64 orderType)
{
    // Reads the optional fields themselves, so that an unset column stays distinct from a price of
    // 0.
    const auto &fields = record.fields();
    switch (orderType) {
    case 1:
        return fields.orderType1Price;
    case 2:
        return fields.orderType2Price;
    case 3:
        return fields.orderType3Price;
    case 4:
        return fields.orderType4Price;
    case 5:
        return fields.orderType5Price;
    default:
        return fields.price;
    }
}

// For references that may be missing: an empty id becomes JSON null rather than an empty text.
Json textOrNull(const QString &text)
{
    return text.isEmpty() ? Json(nullptr) : Json(toUtf8(text));
}

// The first match wins, and nullptr means none. The pointer goes into the caller's list and is
// valid only while that list is unchanged.
const CustomersStruct *findCustomer(const QList<CustomersStruct> &customers, const QString &id)
{
    for (const CustomersStruct &c : customers) {
        if (c.id() == id)
            return &c;
    }
    return nullptr;
}

} // namespace

std::optional<qint64> orderTypePrice(const ItemsStruct &item, qint64 orderType)
{
    return withPricingRecord(item, [&](const auto &r) { return priceColumn(r, orderType); });
}

qint64 getPriceType(const ItemsStruct &item, qint64 orderType)
{
    return orderTypePrice(item, orderType).value_or(0);
}

qint64 getCostItem(const ItemsStruct &item)
{
    return withPricingRecord(item, [](const auto &r) { return r.cost(); });
}

std::optional<qsizetype> getCartIndex(const QList<CartItemsStruct> &lines, const QString &sku)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].sku() == sku)
            return i;
    }
    return std::nullopt;
}

QList<CartItemsStruct> recalculateCart(QList<CartItemsStruct> lines)
{
    for (CartItemsStruct &line : lines)
        line.setSubtotal(line.price() * line.qty());
    return lines;
}

// Adds up the stored subtotals, not price times quantity, so after a change of price or quantity
// recalculateCart has to run first.
qint64 recalculateSubtotal(const QList<CartItemsStruct> &lines)
{
    qint64 sum = 0;
    for (const CartItemsStruct &line : lines)
        sum += line.subtotal();
    return sum;
}

// Multiplies before it divides, to keep the precision: 11 percent of 1050 is 11550 / 100 = 115,
// while dividing first would give 110.
qint64 percentOf(qint64 amount, qint64 percent)
{
    // C++ integer division truncates toward zero, as the totals require.
    return amount * percent / 100;
}

qint64 recalculateDiscount(qint64 subtotal, qint64 amount, const std::optional<QString> &type)
{
    // An absent type equals neither text, so the amount is then taken as fixed.
    if (type == QLatin1String("percentage") || type == QLatin1String("percentange"))
        return percentOf(subtotal, amount);
    return amount;
}

CartTotals cartTotals(const QList<CartItemsStruct> &lines, qint64 discountAmount,
    const QString &discountType, const CompanyStruct &company)
{
    // The order matters, as each total uses earlier ones. A subtotal of 50000 with a 10 percent
    // discount leaves 45000; 5 percent service charge is 2250 and 11 percent tax is 4950, both on
    // the 45000, so the total is 52200.
    CartTotals t;
    t.subtotal = recalculateSubtotal(lines);
    t.discount = recalculateDiscount(t.subtotal, discountAmount, discountType);
    t.finalSubtotal = t.subtotal - t.discount;
    t.serviceCharge = percentOf(t.finalSubtotal, company.serviceCharge());
    t.tax = percentOf(t.finalSubtotal, company.tax());
    t.total = t.finalSubtotal + t.tax + t.serviceCharge;
    return t;
}

std::optional<QString> offeredOrderTypeLabel(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    const QString label = jsonText(value);
    // Trimming serves only the blank test; the label is returned with its spaces as stored.
    if (label.trimmed().isEmpty())
        return std::nullopt;
    return label;
}

CartItemsStruct newCartLine(const ItemsStruct &item, qint64 orderType)
{
    // The subtotal is not set here; recalculateCart fills it in once the line is in the cart.
    CartItemsStruct line({
        .sku = item.sku(),
        .qty = 1,
        .price = getPriceType(item, orderType),
        .product = item.product(),
        .cost = getCostItem(item),
    });
    // A line without a variant id keeps its variant unset, and generateOrderItems then sends null
    // for it.
    if (item.hasVariant() && item.variant().hasId())
        line.setVariant(item.variant());
    return line;
}

QString generateOrderNumber(const QString &prefix)
{
    // The overload takes the clock and the generator as arguments, so a given time and seed
    // produce the same number again.
    return generateOrderNumber(prefix, QDateTime::currentDateTime(), *QRandomGenerator::global());
}

QString generateOrderNumber(const QString &prefix, const QDateTime &now, QRandomGenerator &random)
{
    static const QLatin1String alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const QDate date = now.date();
    const QString yy = QString::number(date.year()).mid(2, 2);
    QString suffix;
    // The bound is exclusive, so the index runs from 0 to 35 and stays inside the alphabet.
    for (int i = 0; i < 5; ++i)
        suffix += alphabet[random.bounded(int(alphabet.size()))];
    // Prefix "AB" on 5 March 2024 gives "AB/TRX-050324/" and the suffix. The prefix is joined
    // outside the arg() calls, so a percent sign in it is not taken for a placeholder.
    return prefix
        + QStringLiteral("/TRX-%1%2%3/")
              .arg(date.day(), 2, 10, QLatin1Char('0'))
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(yy)
        + suffix;
}

QList<Json> generateOrderItems(
    const QString &outletId, const QString &companyId, const QList<CartItemsStruct> &lines)
{
    QList<Json> items;
    items.reserve(lines.size());
    for (const CartItemsStruct &line : lines) {
        Json item = Json::object();
        item["company"] = toUtf8(companyId);
        item["outlet"] = toUtf8(outletId);
        item["product"] = toUtf8(line.product().id());
        item["variant"] = textOrNull(line.variant().id());
        item["cost"] = line.cost();
        item["price"] = line.price();
        item["qty"] = line.qty();
        // Copied from the line, whereas total_cost below is worked out here, so a stale subtotal
        // would go into the order as it is.
        item["subtotal"] = line.subtotal();
        item["status"] = "pending";
        item["note"] = "";
        item["discount_amount"] = 0;
        item["total_cost"] = line.cost() * line.qty();
        items.push_back(std::move(item));
    }
    return items;
}

QString getLocaleDateTime()
{
    return getLocaleDateTime(QDateTime::currentDateTime());
}

QString getLocaleDateTime(const QDateTime &now)
{
    // Built once and fixed, so the month names do not follow the computer's own language setting.
    static const QLocale indonesian(QStringLiteral("id_ID"));
    return dateTimeFormat(QStringLiteral("dd MMM yyyy HH:mm"), now, indonesian);
}

Json buildOrderDocument(
    const OrderDocumentInputs &in, const QString &orderNumber, const QString &orderTime)
{
    const CustomersStruct *customer = findCustomer(in.customerLists, in.selectedCustomer);
    // Decided by the selected id, not by the lookup: an id that is not in the list still gives the
    // type "customer", with an empty name and phone.
    const bool walkIn = in.selectedCustomer.isEmpty();
    Json doc = Json::object();
    doc["order_number"] = toUtf8(orderNumber);
    doc["user"] = toUtf8(in.userId);
    doc["company"] = toUtf8(in.companyId);
    doc["outlet"] = toUtf8(in.outletActive);
    doc["customer"] = textOrNull(in.selectedCustomer);
    doc["customer_name"] = toUtf8(customer ? customer->name() : QString());
    doc["customer_phone"] = toUtf8(customer ? customer->phone() : QString());
    doc["customer_type"] = walkIn ? "walk-in" : "customer";
    doc["discount"] = textOrNull(in.selectedDiscount);
    doc["discount_amount"] = in.cartDiscountAmount;
    doc["service_charge"] = in.cartServiceCharge;
    // "subtotal" carries the amount after the discount and "original_subtotal" the one before it,
    // for example 45000 and 50000.
    doc["subtotal"] = in.cartFinalSubtotal;
    doc["original_subtotal"] = in.cartSubtotal;
    doc["total"] = in.cartTotal;
    doc["tax"] = in.cartTax;
    doc["cash_collected"] = in.cartPaymentAmount;
    doc["change"] = in.cartChange;
    doc["payment_channel"] = toUtf8(in.paymentChannel);
    doc["note"] = toUtf8(in.orderNote);
    doc["payment_note"] = toUtf8(in.paymentNote);
    doc["order_type"] = toUtf8(in.cartOrderTypeLabel);
    doc["order_time"] = toUtf8(orderTime);
    doc["status"] = "pending";
    return doc;
}
