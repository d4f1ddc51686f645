#pragma once

// Pricing of cart lines and the building of the order a sale stores. Pure
// functions: they read their arguments and change no state.

#include "backend/schema/structs/cart_items_struct.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/customers_struct.h"
#include "backend/schema/structs/items_struct.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>

// The unit price for an order type: the variant's columns when the item has a
// variant with a non-empty id, else the product's; order types 1 to 5 pick
// their column, any other number the plain price. None when that column is
// not set: the item has no price for this order type (0 is a price).
std::optional<qint64> orderTypePrice(const ItemsStruct &item, qint64 orderType);
// The same with an unset column read as 0.
qint64 getPriceType(const ItemsStruct &item, qint64 orderType);
// The unit cost, from the same record as the price.
qint64 getCostItem(const ItemsStruct &item);
// Position of the first line whose SKU equals sku exactly.
std::optional<qsizetype> getCartIndex(const QList<CartItemsStruct> &lines, const QString &sku);
// Each line's subtotal := price x qty.
QList<CartItemsStruct> recalculateCart(QList<CartItemsStruct> lines);
qint64 recalculateSubtotal(const QList<CartItemsStruct> &lines);
// "percentage" (and the back office's "percentange") take that percent of the
// subtotal, truncated toward zero; any other type is a fixed rupiah amount.
qint64 recalculateDiscount(qint64 subtotal, qint64 amount, const std::optional<QString> &type);
// amount x percent / 100, the fraction discarded toward zero.
qint64 percentOf(qint64 amount, qint64 percent);

// Every total of a cart, each from the ones before it.
struct CartTotals {
    qint64 subtotal = 0;
    qint64 discount = 0;
    qint64 finalSubtotal = 0;
    qint64 serviceCharge = 0;
    qint64 tax = 0;
    qint64 total = 0;
};
// The lines' subtotals summed, the discount taken off, then the company's
// service charge and tax on what remains (tax without the service charge).
CartTotals cartTotals(const QList<CartItemsStruct> &lines, qint64 discountAmount,
    const QString &discountType, const CompanyStruct &company);

// The label under which an order type is offered, from the company record's
// value for it: none when that is absent, null or blank (not set up).
std::optional<QString> offeredOrderTypeLabel(const Json *value);

// A new cart line for an item at the given order type.
CartItemsStruct newCartLine(const ItemsStruct &item, qint64 orderType);

// prefix/TRX-DDMMYY/XXXXX with five random characters from A-Z and 0-9.
QString generateOrderNumber(const QString &prefix);
QString generateOrderNumber(const QString &prefix, const QDateTime &now, QRandomGenerator &random);

// One 12-member order line per cart line, in cart order. Keys go as the text
// the till holds, also for integer-keyed collections: Directus stores the
// digits "5" of an integer key or relation as the number 5.
QList<Json> generateOrderItems(
    const QString &outletId, const QString &companyId, const QList<CartItemsStruct> &lines);

// "dd MMM yyyy HH:mm" in Indonesian, local time (05 Mar 2024 14:07).
QString getLocaleDateTime();
QString getLocaleDateTime(const QDateTime &now);

// Everything the order document carries, as the state store holds it.
struct OrderDocumentInputs {
    QString companyCode;
    QString userId;
    QString companyId;
    QString outletActive;
    QString selectedCustomer;
    QList<CustomersStruct> customerLists;
    QString selectedDiscount;
    qint64 cartDiscountAmount = 0;
    qint64 cartServiceCharge = 0;
    qint64 cartFinalSubtotal = 0;
    qint64 cartSubtotal = 0;
    qint64 cartTotal = 0;
    qint64 cartTax = 0;
    qint64 cartPaymentAmount = 0;
    qint64 cartChange = 0;
    QString paymentChannel;
    QString orderNote;
    QString paymentNote;
    QString cartOrderTypeLabel;
};

// The 23-member order document, without its lines.
Json buildOrderDocument(
    const OrderDocumentInputs &in, const QString &orderNumber, const QString &orderTime);
