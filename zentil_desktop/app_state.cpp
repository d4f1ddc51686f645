#include "app_state.h"

#include "ff/core/ff_waits.h"
#include "sale/custom_functions.h"
#include "store/persisted_values.h"
#include "store/secure_storage.h"

#include <QThreadPool>
#include <QTimer>

#include <condition_variable>
#include <mutex>

// The catalogue read off the UI thread at start-up. The first reader of
// itemLists waits for it, so no screen ever sees a half-restored store.
class PendingItemLists {
public:
    struct Result {
        std::optional<Catalogue> catalogue;
        // Read from the records' text form: to be stored in the compact one.
        bool fromOldForm = false;
    };

    void finish(Result result)
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        done_ = true;
        ready_.notify_all();
    }
    bool done()
    {
        std::lock_guard lock(mutex_);
        return done_;
    }
    Result take()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return done_; });
        return std::move(result_);
    }

    // Touched on the UI thread only.
    bool started = false;

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    bool done_ = false;
    Result result_;
};

namespace {

// The stored key of every field that has one, by the field's name.
#define ZD_STATE_KEY(Kind, Type, name, Name, key) ZD_STATE_KEY_##Kind(name, key)
#define ZD_STATE_KEY_Memory(name, key)
#define ZD_STATE_KEY_Plain(name, key) constexpr const char *name = key;
#define ZD_STATE_KEY_List ZD_STATE_KEY_Plain
#define ZD_STATE_KEY_Sale ZD_STATE_KEY_Plain
#define ZD_STATE_KEY_Catalogue ZD_STATE_KEY_Plain
namespace keys {
ZD_APP_STATE_FIELDS(ZD_STATE_KEY)
// Where tills kept the catalogue as records' text before its compact form.
constexpr const char *itemListsAsText = "ff_itemLists";
} // namespace keys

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

// The encoding runs later, behind the queue and off this thread; lists are
// implicitly shared, so the copy it keeps costs nothing.
template <typename T> std::function<QString()> encodedLater(T value)
{
    return [value = std::move(value)] { return persisted::Codec<T>::encode(value); };
}

} // namespace

FFAppState &FFAppState::instance()
{
    static FFAppState *state = new FFAppState;
    return *state;
}

FFAppState::FFAppState() = default;
FFAppState::~FFAppState() = default;

void FFAppState::update(StoreAreas areas, const std::function<void()> &change)
{
    if (change)
        change();
    Q_EMIT changed(areas);
}

void FFAppState::update(const std::function<void()> &change)
{
    update(kEveryStoreArea, change);
}

// --- the fields of the table --------------------------------------------------

#define ZD_STATE_DEFINE(Kind, Type, name, Name, key) ZD_STATE_DEFINE_##Kind(Type, name, Name)
#define ZD_STATE_DEFINE_Memory(Type, name, Name)
#define ZD_STATE_DEFINE_Plain(Type, name, Name)                                                    \
    void FFAppState::set##Name(Type value)                                                         \
    {                                                                                              \
        name##_ = std::move(value);                                                                \
        persist(keys::name, encodedLater(name##_));                                                \
    }                                                                                              \
    void FFAppState::delete##Name()                                                                \
    {                                                                                              \
        name##_ = Type {};                                                                         \
        forget(keys::name);                                                                        \
    }
#define ZD_STATE_DEFINE_List(Type, name, Name)                                                     \
    ZD_STATE_DEFINE_Plain(Type, name, Name) void FFAppState::addTo##Name(Type::value_type value)   \
    {                                                                                              \
        name##_.append(std::move(value));                                                          \
        persist(keys::name, encodedLater(name##_));                                                \
    }
#define ZD_STATE_DEFINE_Sale ZD_STATE_DEFINE_Memory
#define ZD_STATE_DEFINE_Catalogue ZD_STATE_DEFINE_Memory
ZD_APP_STATE_FIELDS(ZD_STATE_DEFINE)

// Every stored key but the catalogue's, which is read on its own.
#define ZD_STATE_FIRST_TRIP(Kind, Type, name, Name, key) ZD_STATE_FIRST_TRIP_##Kind(name)
#define ZD_STATE_FIRST_TRIP_Memory(name)
#define ZD_STATE_FIRST_TRIP_Plain(name) QString::fromLatin1(keys::name),
#define ZD_STATE_FIRST_TRIP_List ZD_STATE_FIRST_TRIP_Plain
#define ZD_STATE_FIRST_TRIP_Sale ZD_STATE_FIRST_TRIP_Plain
#define ZD_STATE_FIRST_TRIP_Catalogue ZD_STATE_FIRST_TRIP_Memory

// The Plain and List fields; the sale and the catalogue restore on their own.
#define ZD_STATE_RESTORE(Kind, Type, name, Name, key) ZD_STATE_RESTORE_##Kind(Type, name)
#define ZD_STATE_RESTORE_Memory(Type, name)
#define ZD_STATE_RESTORE_Plain(Type, name)                                                         \
    guarded([&] { assignIfPresent(name##_, persisted::Codec<Type>::decode(text(keys::name))); });
#define ZD_STATE_RESTORE_List ZD_STATE_RESTORE_Plain
#define ZD_STATE_RESTORE_Sale ZD_STATE_RESTORE_Memory
#define ZD_STATE_RESTORE_Catalogue ZD_STATE_RESTORE_Memory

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
    // The small fields are read in one trip; the catalogue, by far the largest
    // value, is read and decoded after them, while the splash shows.
    const QStringList firstTrip = { ZD_APP_STATE_FIELDS(ZD_STATE_FIRST_TRIP) };
    auto values = co_await secureStorage->readMany(firstTrip);
    auto text = [&](const char *key) { return values[QString::fromLatin1(key)]; };
    ZD_APP_STATE_FIELDS(ZD_STATE_RESTORE)
    restoreSale(text);
    scheduleItemListsRestore();
}

// After the fields the totals depend on (discount, company) are restored.
void FFAppState::restoreSale(const std::function<std::optional<QString>(const char *)> &text)
{
    const std::optional<QString> storedCart = text(keys::CartItemsState);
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
        forget(keys::pendingCheckout);
    } else {
        guarded([&] {
            if (const auto stored = text(keys::pendingCheckout))
                pendingCheckout_ = PendingCheckout::deserialize(*stored);
        });
    }
    guarded([&] {
        assignIfPresent(
            CartItemsState_, persisted::Codec<QList<CartItemsStruct>>::decode(storedCart));
    });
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

// --- the catalogue -----------------------------------------------------------

void FFAppState::scheduleItemListsRestore()
{
    pendingItemLists_ = std::make_shared<PendingItemLists>();
    // Started shortly after, so the first frames are drawn without competing
    // with the decode; a reader that comes earlier starts it itself.
    QTimer::singleShot(
        FFWaits::current().catalogueRestore, this, [this] { startItemListsRestore(); });
}

namespace {

// On a pool thread: the stored value, in either form, into a catalogue.
PendingItemLists::Result catalogueFromStored(std::optional<EncryptedStore::SealedEntry> stored)
{
    PendingItemLists::Result result;
    if (!stored)
        return result;
    const QString key = stored->key;
    std::optional<QByteArray> opened = stored->open();
    stored.reset(); // the sealed copy goes before the catalogue is made
    if (!opened)
        return result;
    QByteArray bytes = std::exchange(*opened, QByteArray());
    if (key == QLatin1String(keys::itemLists)) {
        result.catalogue = Catalogue::fromBytes(std::move(bytes));
        if (!result.catalogue)
            qCWarning(lcState) << "the stored catalogue is not in a form this version reads";
        return result;
    }
    std::optional<QString> text = QString::fromUtf8(bytes);
    bytes = QByteArray(); // the large text is freed as soon as it is decoded
    try {
        if (auto items = persisted::Codec<QList<ItemsStruct>>::decode(text))
            result.catalogue = Catalogue(*items);
    } catch (...) {
    }
    result.fromOldForm = true;
    return result;
}

} // namespace

void FFAppState::startItemListsRestore() const
{
    if (!pendingItemLists_ || pendingItemLists_->started)
        return;
    pendingItemLists_->started = true;
    const QStringList forms
        = { QString::fromLatin1(keys::itemLists), QString::fromLatin1(keys::itemListsAsText) };
    secureStorage->readFirstSealedOnWorker(
        forms, [pending = pendingItemLists_](std::optional<EncryptedStore::SealedEntry> stored) {
            // Decoding runs on a pool thread so the store's queue keeps moving.
            QThreadPool::globalInstance()->start([pending, stored = std::move(stored)]() mutable {
                pending->finish(catalogueFromStored(std::move(stored)));
            });
        });
}

void FFAppState::adoptDecodedItemLists() const
{
    if (!pendingItemLists_)
        return;
    startItemListsRestore();
    auto pending = std::move(pendingItemLists_);
    PendingItemLists::Result result = pending->take();
    if (result.catalogue)
        itemLists_ = std::move(*result.catalogue);
    if (result.fromOldForm && result.catalogue)
        persistItemLists();
}

bool FFAppState::catalogueRestored() const
{
    return !pendingItemLists_ || pendingItemLists_->done();
}

const Catalogue &FFAppState::itemLists() const
{
    adoptDecodedItemLists();
    return itemLists_;
}

void FFAppState::setCatalogue(Catalogue value)
{
    pendingItemLists_.reset(); // a newer catalogue wins over the one still decoding
    itemLists_ = std::move(value);
    persistItemLists();
}

void FFAppState::persistItemLists() const
{
    if (!secureStorage)
        return;
    secureStorage->writeBytes(QString::fromLatin1(keys::itemLists), itemLists_.bytes());
    secureStorage->remove(QString::fromLatin1(keys::itemListsAsText));
}

void FFAppState::deleteItemLists()
{
    pendingItemLists_.reset(); // nor does the one still decoding come back
    itemLists_ = Catalogue();
    forget(keys::itemLists);
    forget(keys::itemListsAsText);
}

std::optional<ItemsStruct> FFAppState::findItemBySku(const QString &sku) const
{
    const Catalogue &items = itemLists();
    const std::optional<qsizetype> position = items.findSku(sku);
    if (!position)
        return std::nullopt;
    return items.at(*position);
}

// --- the sale -----------------------------------------------------------------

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

void FFAppState::persistCart()
{
    // Written at each scan: the lines that did not change keep their text
    // from the write before, so a write costs one line's text, not the cart's.
    persist(keys::CartItemsState,
        [texts = cartTexts_, lines = CartItemsState_] { return texts->encode(lines); });
}

void FFAppState::setPendingCheckout(PendingCheckout value)
{
    if (pendingCheckout_ == value)
        return;
    pendingCheckout_ = std::move(value);
    persist(keys::pendingCheckout, [pending = *pendingCheckout_] { return pending.serialize(); });
}

QString FFAppState::pendingCheckoutKey()
{
    return QString::fromLatin1(keys::pendingCheckout);
}

void FFAppState::dropPendingCheckout()
{
    if (!pendingCheckout_)
        return;
    pendingCheckout_.reset();
    forget(keys::pendingCheckout);
}

// --- write-through --------------------------------------------------------------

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
