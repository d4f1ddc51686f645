#pragma once

#include "app_state_fields.h"
#include "store/encrypted_store.h"
#include "store/persisted_values.h"

#include <QCoro/QCoroTask>
#include <QFlags>
#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class PendingItemLists;

// What a change to the store touched, so that a screen redraws only the parts
// that show it.
enum class StoreArea : unsigned {
    // The cart lines and the sale's choices: customer, order type, discount,
    // the payment being taken.
    Sale = 0x1,
    // The totals worked out from the lines.
    Totals = 0x2,
    // Who is signed in, and at which outlet.
    Session = 0x4,
    // The lists a sale picks from: customers, order types, the company,
    // outlets, printers.
    Lists = 0x8,
    Catalogue = 0x10,
    // What the back-office screens fetched to show: orders, an order's
    // detail, stocks.
    Records = 0x20,
};
Q_DECLARE_FLAGS(StoreAreas, StoreArea)
Q_DECLARE_OPERATORS_FOR_FLAGS(StoreAreas)
inline constexpr StoreAreas kEveryStoreArea { 0x3f };

// What the class declares for each field of app_state_fields.h, by kind.
#define ZD_STATE_ACCESSORS(Kind, Type, name, Name, key) ZD_STATE_ACCESSORS_##Kind(Type, name, Name)
#define ZD_STATE_ACCESSORS_Memory(Type, name, Name)                                                \
    state_field::ReadOf<Type> name() const                                                         \
    {                                                                                              \
        return name##_;                                                                            \
    }                                                                                              \
    void set##Name(Type value)                                                                     \
    {                                                                                              \
        name##_ = std::move(value);                                                                \
    }
#define ZD_STATE_ACCESSORS_Plain(Type, name, Name)                                                 \
    state_field::ReadOf<Type> name() const                                                         \
    {                                                                                              \
        return name##_;                                                                            \
    }                                                                                              \
    void set##Name(Type value);                                                                    \
    void delete##Name();
#define ZD_STATE_ACCESSORS_List(Type, name, Name)                                                  \
    ZD_STATE_ACCESSORS_Plain(Type, name, Name) void addTo##Name(Type::value_type value);
#define ZD_STATE_ACCESSORS_Sale(Type, name, Name)
#define ZD_STATE_ACCESSORS_Catalogue(Type, name, Name)

#define ZD_STATE_MEMBER(Kind, Type, name, Name, key) ZD_STATE_MEMBER_##Kind(Type, name)
#define ZD_STATE_MEMBER_Memory(Type, name) Type name##_ {};
#define ZD_STATE_MEMBER_Plain ZD_STATE_MEMBER_Memory
#define ZD_STATE_MEMBER_List ZD_STATE_MEMBER_Memory
#define ZD_STATE_MEMBER_Sale ZD_STATE_MEMBER_Memory
// Adopted from the background decode by the first reader, a const one too.
#define ZD_STATE_MEMBER_Catalogue(Type, name) mutable Type name##_ {};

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

    // Runs the change, then notifies every listener of changed(), once: an
    // action that writes several fields tells them in one update.
    void update(StoreAreas areas, const std::function<void()> &change = {});
    // The same for every area, as when a screen must refresh all others.
    void update(const std::function<void()> &change = {});

    std::shared_ptr<EncryptedStore> secureStorage;

    // Each field's getter, set, delete and addTo, as its kind gives them.
    ZD_APP_STATE_FIELDS(ZD_STATE_ACCESSORS)

    // Persisted with the customer, order type and discount, so that a till
    // restarted mid-sale comes back with the whole sale, not half of it. A
    // cart that becomes empty ends the sale: its pending checkout goes too.
    const QList<CartItemsStruct> &CartItemsState() const { return CartItemsState_; }
    void setCartItemsState(QList<CartItemsStruct> value);
    void addToCartItemsState(CartItemsStruct line);
    void removeAtIndexFromCartItemsState(qsizetype index);
    void updateCartItemsStateAtIndex(
        qsizetype index, const std::function<CartItemsStruct(CartItemsStruct)> &change);

    // Waits for the catalogue read in the background at start-up, if needed.
    const Catalogue &itemLists() const;
    void setCatalogue(Catalogue value);
    // The same from records, put in the compact form here: for a few items.
    void setItemLists(const QList<ItemsStruct> &items) { setCatalogue(Catalogue(items)); }
    void deleteItemLists();
    // Whether the catalogue stored at start has been read (or none was to be).
    bool catalogueRestored() const;
    // The first catalogue item with exactly this SKU, through an index.
    std::optional<ItemsStruct> findItemBySku(const QString &sku) const;

    // The checkout of the sale in progress that has not ended well yet; kept
    // with the sale (not under an "ff_" key) so a till stopped mid-checkout
    // goes on with the same order.
    const std::optional<PendingCheckout> &pendingCheckout() const { return pendingCheckout_; }
    void setPendingCheckout(PendingCheckout value);
    void dropPendingCheckout();
    // Its key in the store, for a write that must remove it with others.
    static QString pendingCheckoutKey();

Q_SIGNALS:
    void changed(StoreAreas areas);

private:
    // Queues the write of a value encoded behind the queue, off this thread.
    void persist(const char *key, std::function<QString()> encode);
    void forget(const char *key);
    void persistCart();
    void restoreSale(const std::function<std::optional<QString>(const char *)> &text);
    void scheduleItemListsRestore();
    void startItemListsRestore() const;
    void adoptDecodedItemLists() const;

    ZD_APP_STATE_FIELDS(ZD_STATE_MEMBER)

    void persistItemLists() const;

    // Used by the store's writer alone, one write after another.
    std::shared_ptr<persisted::RecordListTexts<CartItemsStruct>> cartTexts_
        = std::make_shared<persisted::RecordListTexts<CartItemsStruct>>();
    mutable std::shared_ptr<PendingItemLists> pendingItemLists_;
};
