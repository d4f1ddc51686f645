#pragma once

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
#include "sale/pending_checkout.h"
#include "store/encrypted_store.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class PendingItemLists;

// The one global state store. Persisted fields write through to the encrypted
// store on every set, in call order, without the caller waiting; they are all
// read back once by initializePersistedState before the first screen.
// Nothing notifies by itself except update().
class FFAppState final : public QObject {
    Q_OBJECT

public:
    static FFAppState &instance();
    // A separate store, for tests and benchmarks; the program uses instance().
    FFAppState();
    ~FFAppState() override;

    // Restores the persisted fields from the user's store.
    QCoro::Task<> initializePersistedState();
    QCoro::Task<> initializePersistedState(std::shared_ptr<EncryptedStore> store);

    // Runs the change, then notifies every listener of changed().
    void update(const std::function<void()> &change = {});

    std::shared_ptr<EncryptedStore> secureStorage;

    // 1. Persisted with the customer, order type and discount, so that a till
    // restarted mid-sale comes back with the whole sale, not half of it. A
    // cart that becomes empty ends the sale: its pending checkout goes too.
    const QList<CartItemsStruct> &CartItemsState() const { return CartItemsState_; }
    void setCartItemsState(QList<CartItemsStruct> value);
    void addToCartItemsState(CartItemsStruct line);
    void removeAtIndexFromCartItemsState(qsizetype index);
    void updateCartItemsStateAtIndex(
        qsizetype index, const std::function<CartItemsStruct(CartItemsStruct)> &change);
    // 2-6
    QString authUserId() const { return authUserId_; }
    void setAuthUserId(QString value);
    void deleteAuthUserId();
    QString authUserName() const { return authUserName_; }
    void setAuthUserName(QString value);
    QString outletActive() const { return outletActive_; }
    void setOutletActive(QString value);
    void deleteOutletActive();
    QString outletActiveName() const { return outletActiveName_; }
    void setOutletActiveName(QString value);
    void deleteOutletActiveName();
    const QStringList &authOutlet() const { return authOutlet_; }
    void setAuthOutlet(QStringList value);
    // 7-10
    const QList<CustomersStruct> &customerLists() const { return customerLists_; }
    void setCustomerLists(QList<CustomersStruct> value);
    void addToCustomerLists(CustomersStruct value);
    void deleteCustomerLists();
    QString orderType1Label() const { return orderType1Label_; }
    void setOrderType1Label(QString value);
    const QList<OrderTypeStruct> &orderTypeLists() const { return orderTypeLists_; }
    void setOrderTypeLists(QList<OrderTypeStruct> value);
    void addToOrderTypeLists(OrderTypeStruct value);
    void deleteOrderTypeLists();
    // Waits for the catalogue decoded in the background at start-up, if needed.
    const QList<ItemsStruct> &itemLists() const;
    void setItemLists(QList<ItemsStruct> value);
    void deleteItemLists();
    // The first catalogue item with exactly this SKU, through an index.
    const ItemsStruct *findItemBySku(const QString &sku) const;
    // 11-19
    qint64 cartSubtotal() const { return cartSubtotal_; }
    void setCartSubtotal(qint64 value) { cartSubtotal_ = value; }
    qint64 cartDiscount() const { return cartDiscount_; }
    void setCartDiscount(qint64 value) { cartDiscount_ = value; }
    qint64 cartTax() const { return cartTax_; }
    void setCartTax(qint64 value) { cartTax_ = value; }
    qint64 cartTotal() const { return cartTotal_; }
    void setCartTotal(qint64 value) { cartTotal_ = value; }
    qint64 cartServiceCharge() const { return cartServiceCharge_; }
    void setCartServiceCharge(qint64 value);
    qint64 cartOrderType() const { return cartOrderType_; }
    void setCartOrderType(qint64 value);
    QString cartOrderTypeLabel() const { return cartOrderTypeLabel_; }
    void setCartOrderTypeLabel(QString value);
    qint64 cartDiscountAmount() const { return cartDiscountAmount_; }
    void setCartDiscountAmount(qint64 value);
    void deleteCartDiscountAmount();
    QString cartDiscountType() const { return cartDiscountType_; }
    void setCartDiscountType(QString value);
    void deleteCartDiscountType();
    // 20-23
    const CompanyStruct &company() const { return company_; }
    void setCompany(CompanyStruct value);
    qint64 cartFinalSubtotal() const { return cartFinalSubtotal_; }
    void setCartFinalSubtotal(qint64 value) { cartFinalSubtotal_ = value; }
    const QList<PrintersStruct> &printerLists() const { return printerLists_; }
    void setPrinterLists(QList<PrintersStruct> value);
    QString printerSetName() const { return printerSetName_; }
    void setPrinterSetName(QString value);
    // 24-30
    QString paymentChannel() const { return paymentChannel_; }
    void setPaymentChannel(QString value) { paymentChannel_ = std::move(value); }
    qint64 cartPaymentAmount() const { return cartPaymentAmount_; }
    void setCartPaymentAmount(qint64 value) { cartPaymentAmount_ = value; }
    QString paymentNote() const { return paymentNote_; }
    void setPaymentNote(QString value) { paymentNote_ = std::move(value); }
    QString orderNote() const { return orderNote_; }
    void setOrderNote(QString value) { orderNote_ = std::move(value); }
    QString selectedCustomer() const { return selectedCustomer_; }
    void setSelectedCustomer(QString value);
    QString selectedDiscount() const { return selectedDiscount_; }
    void setSelectedDiscount(QString value);
    qint64 cartChange() const { return cartChange_; }
    void setCartChange(qint64 value) { cartChange_ = value; }
    // 31-32
    const UserStruct &authUser() const { return authUser_; }
    void setAuthUser(UserStruct value);
    const QList<Json> &orderItems() const { return orderItems_; }
    void setOrderItems(QList<Json> value) { orderItems_ = std::move(value); }
    // 33-40
    std::optional<QDateTime> filterDateStart() const { return filterDateStart_; }
    void setFilterDateStart(std::optional<QDateTime> value) { filterDateStart_ = std::move(value); }
    std::optional<QDateTime> filterDateEnd() const { return filterDateEnd_; }
    void setFilterDateEnd(std::optional<QDateTime> value) { filterDateEnd_ = std::move(value); }
    QString filterOutlet() const { return filterOutlet_; }
    void setFilterOutlet(QString value) { filterOutlet_ = std::move(value); }
    QString filterOrderNumber() const { return filterOrderNumber_; }
    void setFilterOrderNumber(QString value) { filterOrderNumber_ = std::move(value); }
    const QList<Json> &outletLists() const { return outletLists_; }
    void setOutletLists(QList<Json> value);
    const QList<OrdersStruct> &transactionList() const { return transactionList_; }
    void setTransactionList(QList<OrdersStruct> value) { transactionList_ = std::move(value); }
    const OrderDetailStruct &orderDetail() const { return orderDetail_; }
    void setOrderDetail(OrderDetailStruct value) { orderDetail_ = std::move(value); }
    const QList<StocksStruct> &stockLists() const { return stockLists_; }
    void setStockLists(QList<StocksStruct> value) { stockLists_ = std::move(value); }

    // The checkout of the sale in progress that has not ended well yet; kept
    // with the sale (not under an "ff_" key) so a till stopped mid-checkout
    // goes on with the same order.
    const std::optional<PendingCheckout> &pendingCheckout() const { return pendingCheckout_; }
    void setPendingCheckout(PendingCheckout value);
    void dropPendingCheckout();

Q_SIGNALS:
    void changed();

private:
    // Queues the write of a value encoded behind the queue, off this thread.
    void persist(const char *key, std::function<QString()> encode);
    void forget(const char *key);
    void persistCart();
    void restoreSale(const std::function<std::optional<QString>(const char *)> &text);
    void scheduleItemListsRestore();
    void startItemListsRestore() const;
    void adoptDecodedItemLists() const;

    QList<CartItemsStruct> CartItemsState_;
    QString authUserId_;
    QString authUserName_;
    QString outletActive_;
    QString outletActiveName_;
    QStringList authOutlet_;
    QList<CustomersStruct> customerLists_;
    QString orderType1Label_;
    QList<OrderTypeStruct> orderTypeLists_;
    mutable QList<ItemsStruct> itemLists_;
    qint64 cartSubtotal_ = 0;
    qint64 cartDiscount_ = 0;
    qint64 cartTax_ = 0;
    qint64 cartTotal_ = 0;
    qint64 cartServiceCharge_ = 0;
    qint64 cartOrderType_ = 0;
    QString cartOrderTypeLabel_;
    qint64 cartDiscountAmount_ = 0;
    QString cartDiscountType_;
    CompanyStruct company_;
    qint64 cartFinalSubtotal_ = 0;
    QList<PrintersStruct> printerLists_;
    QString printerSetName_;
    QString paymentChannel_;
    qint64 cartPaymentAmount_ = 0;
    QString paymentNote_;
    QString orderNote_;
    QString selectedCustomer_;
    QString selectedDiscount_;
    qint64 cartChange_ = 0;
    UserStruct authUser_;
    QList<Json> orderItems_;
    std::optional<QDateTime> filterDateStart_;
    std::optional<QDateTime> filterDateEnd_;
    QString filterOutlet_;
    QString filterOrderNumber_;
    QList<Json> outletLists_;
    QList<OrdersStruct> transactionList_;
    OrderDetailStruct orderDetail_;
    QList<StocksStruct> stockLists_;
    std::optional<PendingCheckout> pendingCheckout_;

    mutable std::shared_ptr<PendingItemLists> pendingItemLists_;
    mutable QHash<QString, qsizetype> skuIndex_;
    mutable bool skuIndexValid_ = false;
};
