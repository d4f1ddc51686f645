#pragma once

// The fields of the state store, written once: F(Kind, Type, name, Name, key).
// The kind says how a field is kept:
//   Memory     only while the program runs (no key);
//   Plain      written through to the user's store on every set, read back
//              at start; set and delete (which forgets value and key);
//   List       a Plain list that also grows by one (addTo);
//   Sale       kept with the sale in progress and restored with it; its
//              accessors are FFAppState's own;
//   Catalogue  read back in the background after start; own accessors too.
//              Kept in its compact form since "ff_itemLists" (records as
//              text), which a start reads once and turns into it.
// The keys are the ones every till has stored so far: changing one loses
// that value on every till.

#include "backend/schema/structs/cart_items_struct.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/customers_struct.h"
#include "backend/schema/structs/items_struct.h"
#include "backend/schema/structs/order_detail_struct.h"
#include "backend/schema/structs/order_type_struct.h"
#include "backend/schema/structs/orders_struct.h"
#include "backend/schema/structs/printers_struct.h"
#include "backend/schema/structs/stocks_struct.h"
#include "backend/schema/structs/user_struct.h"
#include "sale/catalogue.h"
#include "sale/pending_checkout.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

// clang-format off
#define ZD_APP_STATE_FIELDS(F)                                                                     \
    F(Sale,      QList<CartItemsStruct>,   CartItemsState,     CartItemsState,     "ff_CartItemsState")     \
    F(Sale,      std::optional<PendingCheckout>, pendingCheckout, PendingCheckout, "zentil_pendingCheckout") \
    F(Plain,     QString,                  authUserId,         AuthUserId,         "ff_authUserId")         \
    F(Plain,     QString,                  authUserName,       AuthUserName,       "ff_authUserName")       \
    F(Plain,     QString,                  outletActive,       OutletActive,       "ff_outletActive")       \
    F(Plain,     QString,                  outletActiveName,   OutletActiveName,   "ff_outletActiveName")   \
    F(Plain,     QStringList,              authOutlet,         AuthOutlet,         "ff_authOutlet")         \
    F(List,      QList<CustomersStruct>,   customerLists,      CustomerLists,      "ff_customerLists")      \
    F(Plain,     QString,                  orderType1Label,    OrderType1Label,    "ff_orderType1Label")    \
    F(List,      QList<OrderTypeStruct>,   orderTypeLists,     OrderTypeLists,     "ff_orderTypeLists")     \
    F(Catalogue, Catalogue,                itemLists,          ItemLists,          "zentil_catalogue")      \
    F(Plain,     qint64,                   cartServiceCharge,  CartServiceCharge,  "ff_cartServiceCharge")  \
    F(Plain,     qint64,                   cartOrderType,      CartOrderType,      "ff_cartOrderType")      \
    F(Plain,     QString,                  cartOrderTypeLabel, CartOrderTypeLabel, "ff_cartOrderTypeLabel") \
    F(Plain,     qint64,                   cartDiscountAmount, CartDiscountAmount, "ff_cartDiscountAmount") \
    F(Plain,     QString,                  cartDiscountType,   CartDiscountType,   "ff_cartDiscountType")   \
    F(Plain,     CompanyStruct,            company,            Company,            "ff_company")            \
    F(Plain,     QList<PrintersStruct>,    printerLists,       PrinterLists,       "ff_printerLists")       \
    F(Plain,     QString,                  printerSetName,     PrinterSetName,     "ff_printerSetName")     \
    F(Plain,     QString,                  selectedCustomer,   SelectedCustomer,   "ff_selectedCustomer")   \
    F(Plain,     QString,                  selectedDiscount,   SelectedDiscount,   "ff_selectedDiscount")   \
    F(Plain,     UserStruct,               authUser,           AuthUser,           "ff_authUser")           \
    F(Plain,     QList<Json>,              outletLists,        OutletLists,        "ff_outletLists")        \
    /* The last discounts the back office gave: a till without it offers these. */               \
    F(Plain,     QList<Json>,              discountLists,      DiscountLists,      "zentil_discountLists")  \
    /* Worked out again from the lines whenever they change. */                                   \
    F(Memory,    qint64,                   cartSubtotal,       CartSubtotal,       nullptr)                 \
    F(Memory,    qint64,                   cartDiscount,       CartDiscount,       nullptr)                 \
    F(Memory,    qint64,                   cartTax,            CartTax,            nullptr)                 \
    F(Memory,    qint64,                   cartTotal,          CartTotal,          nullptr)                 \
    F(Memory,    qint64,                   cartFinalSubtotal,  CartFinalSubtotal,  nullptr)                 \
    /* The payment being taken, and what the screens fetched to show. */                         \
    F(Memory,    QString,                  paymentChannel,     PaymentChannel,     nullptr)                 \
    F(Memory,    qint64,                   cartPaymentAmount,  CartPaymentAmount,  nullptr)                 \
    F(Memory,    QString,                  paymentNote,        PaymentNote,        nullptr)                 \
    F(Memory,    QString,                  orderNote,          OrderNote,          nullptr)                 \
    F(Memory,    qint64,                   cartChange,         CartChange,         nullptr)                 \
    F(Memory,    QList<Json>,              orderItems,         OrderItems,         nullptr)                 \
    F(Memory,    std::optional<QDateTime>, filterDateStart,    FilterDateStart,    nullptr)                 \
    F(Memory,    std::optional<QDateTime>, filterDateEnd,      FilterDateEnd,      nullptr)                 \
    F(Memory,    QString,                  filterOutlet,       FilterOutlet,       nullptr)                 \
    F(Memory,    QString,                  filterOrderNumber,  FilterOrderNumber,  nullptr)                 \
    F(Memory,    QList<OrdersStruct>,      transactionList,    TransactionList,    nullptr)                 \
    F(Memory,    OrderDetailStruct,        orderDetail,        OrderDetail,        nullptr)                 \
    F(Memory,    QList<StocksStruct>,      stockLists,         StockLists,         nullptr)
// clang-format on

namespace state_field {

// How a getter hands a field out: small values by copy, so that a caller's
// copy outlives the next set; lists and records by reference.
template <typename T> struct Read {
    using type = const T &;
};
template <> struct Read<QString> {
    using type = QString;
};
template <> struct Read<qint64> {
    using type = qint64;
};
template <typename T> struct Read<std::optional<T>> {
    using type = std::optional<T>;
};
template <typename T> using ReadOf = typename Read<T>::type;

} // namespace state_field
