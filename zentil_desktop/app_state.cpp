#include "app_state.h"

#include "sale/custom_functions.h"
#include "store/persisted_values.h"
#include "store/secure_storage.h"

#include <QThreadPool>
#include <QTimer>

#include <condition_variable>
#include <mutex>

// The catalogue decoded off the UI thread at start-up. The first reader of
// itemLists waits for it, so no screen ever sees a half-restored store.
class PendingItemLists {
public:
    void finish(std::optional<QList<ItemsStruct>> list)
    {
        std::lock_guard lock(mutex_);
        list_ = std::move(list);
        done_ = true;
        ready_.notify_all();
    }
    std::optional<QList<ItemsStruct>> take()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return done_; });
        return std::move(list_);
    }

    // Touched on the UI thread only.
    bool started = false;

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    bool done_ = false;
    std::optional<QList<ItemsStruct>> list_;
};

namespace {

const char *const kItemListsKey = "ff_itemLists";
const char *const kCartKey = "ff_CartItemsState";
const char *const kPendingCheckoutKey = "zentil_pendingCheckout";
constexpr int kItemListsRestoreDelayMs = 200;

// Runs one restore step; a failing step leaves its field at the default.
template <typename Step> void guarded(Step step)
{
    try {
        step();
    } catch (...) {
    }
}

template <typename T> void assignIfPresent(T &field, std::optional<T> value)
{
    if (value)
        field = std::move(*value);
}

template <typename T> void assignIfNotEmpty(T &field, std::optional<T> value)
{
    if (value && !value->isEmpty())
        field = std::move(*value);
}

} // namespace

FFAppState &FFAppState::instance()
{
    static FFAppState *state = new FFAppState;
    return *state;
}

FFAppState::FFAppState() = default;
FFAppState::~FFAppState() = default;

void FFAppState::update(const std::function<void()> &change)
{
    if (change)
        change();
    Q_EMIT changed();
}

QCoro::Task<> FFAppState::initializePersistedState()
{
    auto store = co_await secure_storage::userStore();
    co_await initializePersistedState(std::move(store));
}

QCoro::Task<> FFAppState::initializePersistedState(std::shared_ptr<EncryptedStore> store)
{
    secureStorage = std::move(store);
    if (!secureStorage)
        co_return;
    const QStringList keys = {
        QStringLiteral("ff_authUserId"),
        QStringLiteral("ff_authUserName"),
        QStringLiteral("ff_outletActive"),
        QStringLiteral("ff_outletActiveName"),
        QStringLiteral("ff_authOutlet"),
        QStringLiteral("ff_customerLists"),
        QStringLiteral("ff_orderType1Label"),
        QStringLiteral("ff_orderTypeLists"),
        QStringLiteral("ff_cartServiceCharge"),
        QStringLiteral("ff_cartOrderType"),
        QStringLiteral("ff_cartOrderTypeLabel"),
        QStringLiteral("ff_cartDiscountAmount"),
        QStringLiteral("ff_cartDiscountType"),
        QStringLiteral("ff_company"),
        QStringLiteral("ff_printerLists"),
        QStringLiteral("ff_printerSetName"),
        QStringLiteral("ff_authUser"),
        QStringLiteral("ff_outletLists"),
        QString::fromLatin1(kCartKey),
        QStringLiteral("ff_selectedCustomer"),
        QStringLiteral("ff_selectedDiscount"),
        QString::fromLatin1(kPendingCheckoutKey),
    };
    // The small fields are read in one trip; the catalogue, by far the largest
    // value, is read and decoded after them, while the splash shows.
    auto values = co_await secureStorage->readMany(keys);
    auto text = [&](const char *key) { return values[QString::fromLatin1(key)]; };

    guarded([&] { assignIfPresent(authUserId_, text("ff_authUserId")); });
    guarded([&] { assignIfPresent(authUserName_, text("ff_authUserName")); });
    guarded([&] { assignIfPresent(outletActive_, text("ff_outletActive")); });
    guarded([&] { assignIfPresent(outletActiveName_, text("ff_outletActiveName")); });
    guarded(
        [&] { assignIfNotEmpty(authOutlet_, persisted::decodeStringList(text("ff_authOutlet"))); });
    guarded([&] {
        assignIfNotEmpty(
            customerLists_, persisted::decodeRecordList<CustomersStruct>(text("ff_customerLists")));
    });
    guarded([&] { assignIfPresent(orderType1Label_, text("ff_orderType1Label")); });
    guarded([&] {
        assignIfNotEmpty(orderTypeLists_,
            persisted::decodeRecordList<OrderTypeStruct>(text("ff_orderTypeLists")));
    });
    guarded([&] {
        assignIfPresent(cartServiceCharge_, persisted::decodeInt(text("ff_cartServiceCharge")));
    });
    guarded(
        [&] { assignIfPresent(cartOrderType_, persisted::decodeInt(text("ff_cartOrderType"))); });
    guarded([&] { assignIfPresent(cartOrderTypeLabel_, text("ff_cartOrderTypeLabel")); });
    guarded([&] {
        assignIfPresent(cartDiscountAmount_, persisted::decodeInt(text("ff_cartDiscountAmount")));
    });
    guarded([&] { assignIfPresent(cartDiscountType_, text("ff_cartDiscountType")); });
    guarded([&] {
        assignIfPresent(company_, persisted::decodeRecord<CompanyStruct>(text("ff_company")));
    });
    guarded([&] {
        assignIfNotEmpty(
            printerLists_, persisted::decodeRecordList<PrintersStruct>(text("ff_printerLists")));
    });
    guarded([&] { assignIfPresent(printerSetName_, text("ff_printerSetName")); });
    guarded([&] {
        assignIfPresent(authUser_, persisted::decodeRecord<UserStruct>(text("ff_authUser")));
    });
    guarded(
        [&] { assignIfNotEmpty(outletLists_, persisted::decodeJsonList(text("ff_outletLists"))); });
    restoreSale(text);
    scheduleItemListsRestore();
}

// After the fields the totals depend on (discount, company) are restored.
void FFAppState::restoreSale(const std::function<std::optional<QString>(const char *)> &text)
{
    const std::optional<QString> storedCart = text(kCartKey);
    if (!storedCart) {
        // Left by a version that kept the lines in memory only: they are
        // gone, so the rest of that sale goes too instead of applying its
        // discount to the next one. The empty cart is written even so: the
        // key then tells the next start that this version kept the sale.
        CartItemsState_.clear();
        persistCart();
        setCartDiscountAmount(0);
        setCartDiscountType(QString());
        setSelectedDiscount(QString());
        forget(kPendingCheckoutKey);
    } else {
        guarded([&] {
            if (const auto stored = text(kPendingCheckoutKey))
                pendingCheckout_ = PendingCheckout::deserialize(*stored);
        });
    }
    guarded([&] {
        assignIfNotEmpty(CartItemsState_, persisted::decodeRecordList<CartItemsStruct>(storedCart));
    });
    guarded([&] { assignIfPresent(selectedCustomer_, text("ff_selectedCustomer")); });
    guarded([&] { assignIfPresent(selectedDiscount_, text("ff_selectedDiscount")); });
    // Worked out again rather than stored: they then always match the lines.
    const CartTotals totals
        = cartTotals(CartItemsState_, cartDiscountAmount_, cartDiscountType_, company_);
    cartSubtotal_ = totals.subtotal;
    cartDiscount_ = totals.discount;
    cartFinalSubtotal_ = totals.finalSubtotal;
    cartServiceCharge_ = totals.serviceCharge;
    cartTax_ = totals.tax;
    cartTotal_ = totals.total;
}

void FFAppState::scheduleItemListsRestore()
{
    pendingItemLists_ = std::make_shared<PendingItemLists>();
    // Started shortly after, so the first frames are drawn without competing
    // with the decode; a reader that comes earlier starts it itself.
    QTimer::singleShot(kItemListsRestoreDelayMs, this, [this] { startItemListsRestore(); });
}

void FFAppState::startItemListsRestore() const
{
    if (!pendingItemLists_ || pendingItemLists_->started)
        return;
    pendingItemLists_->started = true;
    secureStorage->readOnWorker(QString::fromLatin1(kItemListsKey),
        [pending = pendingItemLists_](std::optional<QString> stored) {
            // Decoding runs on a pool thread so the store's queue keeps moving.
            QThreadPool::globalInstance()->start([pending, stored = std::move(stored)]() mutable {
                std::optional<QList<ItemsStruct>> list;
                try {
                    list = persisted::decodeRecordList<ItemsStruct>(stored);
                } catch (...) {
                }
                stored.reset(); // the large text is freed before any reader resumes
                pending->finish(std::move(list));
            });
        });
}

void FFAppState::adoptDecodedItemLists() const
{
    if (!pendingItemLists_)
        return;
    startItemListsRestore();
    auto pending = std::move(pendingItemLists_);
    auto list = pending->take();
    if (list && !list->isEmpty()) {
        itemLists_ = std::move(*list);
        skuIndexValid_ = false;
    }
}

// --- cart -----------------------------------------------------------------

void FFAppState::setCartItemsState(QList<CartItemsStruct> value)
{
    // A scan recomputes the lines more than once; the same lines again are
    // not sealed and written to the store again.
    if (value == CartItemsState_)
        return;
    CartItemsState_ = std::move(value);
    persistCart();
    if (CartItemsState_.isEmpty())
        dropPendingCheckout();
}

void FFAppState::addToCartItemsState(CartItemsStruct line)
{
    CartItemsState_.append(std::move(line));
    persistCart();
}

void FFAppState::removeAtIndexFromCartItemsState(qsizetype index)
{
    if (index < 0 || index >= CartItemsState_.size())
        return;
    CartItemsState_.removeAt(index);
    persistCart();
    if (CartItemsState_.isEmpty())
        dropPendingCheckout();
}

void FFAppState::updateCartItemsStateAtIndex(
    qsizetype index, const std::function<CartItemsStruct(CartItemsStruct)> &change)
{
    if (index < 0 || index >= CartItemsState_.size())
        return;
    CartItemsState_[index] = change(CartItemsState_[index]);
    persistCart();
}

// --- write-through ----------------------------------------------------------

void FFAppState::persist(const char *key, std::function<QString()> encode)
{
    if (secureStorage)
        secureStorage->writeEncoded(QString::fromLatin1(key), std::move(encode));
}

void FFAppState::forget(const char *key)
{
    if (secureStorage)
        secureStorage->remove(QString::fromLatin1(key));
}

namespace {

std::function<QString()> asText(const QString &value)
{
    return [value] { return value; };
}

std::function<QString()> asNumber(qint64 value)
{
    return [value] { return QString::number(value); };
}

template <Record R> std::function<QString()> asRecord(const R &value)
{
    return [value] { return value.serialize(); };
}

// Lists are implicitly shared, so handing one to the queue copies nothing and
// the encoding of a large catalogue happens off the caller's thread.
template <Record R> std::function<QString()> asRecordList(const QList<R> &list)
{
    return [list] { return persisted::encodeRecordList(list); };
}

} // namespace

void FFAppState::persistCart()
{
    persist(kCartKey, asRecordList(CartItemsState_));
}

void FFAppState::setAuthUserId(QString value)
{
    authUserId_ = std::move(value);
    persist("ff_authUserId", asText(authUserId_));
}

void FFAppState::deleteAuthUserId()
{
    forget("ff_authUserId");
}

void FFAppState::setAuthUserName(QString value)
{
    authUserName_ = std::move(value);
    persist("ff_authUserName", asText(authUserName_));
}

void FFAppState::setOutletActive(QString value)
{
    outletActive_ = std::move(value);
    persist("ff_outletActive", asText(outletActive_));
}

void FFAppState::deleteOutletActive()
{
    forget("ff_outletActive");
}

void FFAppState::setOutletActiveName(QString value)
{
    outletActiveName_ = std::move(value);
    persist("ff_outletActiveName", asText(outletActiveName_));
}

void FFAppState::deleteOutletActiveName()
{
    forget("ff_outletActiveName");
}

void FFAppState::setAuthOutlet(QStringList value)
{
    authOutlet_ = std::move(value);
    persist("ff_authOutlet", [list = authOutlet_] { return writeCsvRow(list); });
}

void FFAppState::setCustomerLists(QList<CustomersStruct> value)
{
    customerLists_ = std::move(value);
    persist("ff_customerLists", asRecordList(customerLists_));
}

void FFAppState::addToCustomerLists(CustomersStruct value)
{
    customerLists_.append(std::move(value));
    persist("ff_customerLists", asRecordList(customerLists_));
}

void FFAppState::deleteCustomerLists()
{
    forget("ff_customerLists");
}

void FFAppState::setOrderType1Label(QString value)
{
    orderType1Label_ = std::move(value);
    persist("ff_orderType1Label", asText(orderType1Label_));
}

void FFAppState::setOrderTypeLists(QList<OrderTypeStruct> value)
{
    orderTypeLists_ = std::move(value);
    persist("ff_orderTypeLists", asRecordList(orderTypeLists_));
}

void FFAppState::addToOrderTypeLists(OrderTypeStruct value)
{
    orderTypeLists_.append(std::move(value));
    persist("ff_orderTypeLists", asRecordList(orderTypeLists_));
}

void FFAppState::deleteOrderTypeLists()
{
    forget("ff_orderTypeLists");
}

const QList<ItemsStruct> &FFAppState::itemLists() const
{
    adoptDecodedItemLists();
    return itemLists_;
}

void FFAppState::setItemLists(QList<ItemsStruct> value)
{
    pendingItemLists_.reset(); // a newer catalogue wins over the one still decoding
    itemLists_ = std::move(value);
    skuIndexValid_ = false;
    persist(kItemListsKey, asRecordList(itemLists_));
}

void FFAppState::deleteItemLists()
{
    startItemListsRestore(); // the restore reads the key before it goes
    forget(kItemListsKey);
}

const ItemsStruct *FFAppState::findItemBySku(const QString &sku) const
{
    const QList<ItemsStruct> &items = itemLists();
    if (!skuIndexValid_) {
        skuIndex_.clear();
        skuIndex_.reserve(items.size());
        for (qsizetype i = items.size() - 1; i >= 0; --i)
            skuIndex_.insert(items[i].sku(), i); // filled backwards: the first item with a SKU wins
        skuIndexValid_ = true;
    }
    const auto it = skuIndex_.constFind(sku);
    return it == skuIndex_.constEnd() ? nullptr : &items[*it];
}

void FFAppState::setCartServiceCharge(qint64 value)
{
    cartServiceCharge_ = value;
    persist("ff_cartServiceCharge", asNumber(value));
}

void FFAppState::setCartOrderType(qint64 value)
{
    cartOrderType_ = value;
    persist("ff_cartOrderType", asNumber(value));
}

void FFAppState::setCartOrderTypeLabel(QString value)
{
    cartOrderTypeLabel_ = std::move(value);
    persist("ff_cartOrderTypeLabel", asText(cartOrderTypeLabel_));
}

void FFAppState::setCartDiscountAmount(qint64 value)
{
    cartDiscountAmount_ = value;
    persist("ff_cartDiscountAmount", asNumber(value));
}

void FFAppState::deleteCartDiscountAmount()
{
    forget("ff_cartDiscountAmount");
}

void FFAppState::setCartDiscountType(QString value)
{
    cartDiscountType_ = std::move(value);
    persist("ff_cartDiscountType", asText(cartDiscountType_));
}

void FFAppState::deleteCartDiscountType()
{
    forget("ff_cartDiscountType");
}

void FFAppState::setCompany(CompanyStruct value)
{
    company_ = std::move(value);
    persist("ff_company", asRecord(company_));
}

void FFAppState::setPrinterLists(QList<PrintersStruct> value)
{
    printerLists_ = std::move(value);
    persist("ff_printerLists", asRecordList(printerLists_));
}

void FFAppState::setPrinterSetName(QString value)
{
    printerSetName_ = std::move(value);
    persist("ff_printerSetName", asText(printerSetName_));
}

void FFAppState::setSelectedCustomer(QString value)
{
    selectedCustomer_ = std::move(value);
    persist("ff_selectedCustomer", asText(selectedCustomer_));
}

void FFAppState::setSelectedDiscount(QString value)
{
    selectedDiscount_ = std::move(value);
    persist("ff_selectedDiscount", asText(selectedDiscount_));
}

void FFAppState::setAuthUser(UserStruct value)
{
    authUser_ = std::move(value);
    persist("ff_authUser", asRecord(authUser_));
}

void FFAppState::setOutletLists(QList<Json> value)
{
    outletLists_ = std::move(value);
    persist("ff_outletLists", [list = outletLists_] { return persisted::encodeJsonList(list); });
}

void FFAppState::setPendingCheckout(PendingCheckout value)
{
    if (pendingCheckout_ == value)
        return;
    pendingCheckout_ = std::move(value);
    persist(kPendingCheckoutKey, [pending = *pendingCheckout_] { return pending.serialize(); });
}

void FFAppState::dropPendingCheckout()
{
    if (!pendingCheckout_)
        return;
    pendingCheckout_.reset();
    forget(kPendingCheckoutKey);
}
