#include "pages/pos/pos_model.h"

#include "actions/actions.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/ff_alert_dialog.h"
#include "ff/widgets/nav.h"
#include "till/cart_changes.h"
#include "till/catalogue_load.h"
#include "till/outbox.h"
#include "till/pos_loads.h"

namespace {

QString token()
{
    return currentAuthenticationToken().value_or(QString());
}

} // namespace

void PosModel::initState(QWidget *context)
{
    listOrderItemPosModels = std::make_unique<FFDynamicModels<ListOrderItemPosModel>>(
        [] { return std::make_unique<ListOrderItemPosModel>(); });
    // The drop-downs start on the sale as the store keeps it (it may have
    // come back from a restart), so they show what the totals are priced by.
    const FFAppState &state = FFAppState::instance();
    if (!dropDownPelangganValue && !state.selectedCustomer().isEmpty())
        dropDownPelangganValue = state.selectedCustomer();
    dropDownPelangganValueController
        = std::make_unique<FormFieldController<QString>>(dropDownPelangganValue);
    if (!dropDownOrderTypeValue)
        dropDownOrderTypeValue = state.cartOrderType();
    dropDownOrderTypeValueController
        = std::make_unique<FormFieldController<QString>>(QString::number(*dropDownOrderTypeValue));
    loadProducts(QPointer<QWidget>(context));
}

void PosModel::dispose()
{
    if (listOrderItemPosModels)
        listOrderItemPosModels->dispose();
}

QCoro::Task<QList<LoadOutcome>> PosModel::onOpen(QPointer<QWidget> page)
{
    FFAppState &state = FFAppState::instance();
    bool goToLogin = false;
    if (state.outletActive().isEmpty()) {
        const QString bearer = token();
        ApiCallResponse me = co_await fetchCurrentUser(bearer);
        if (!page)
            co_return {};
        userResponse = me;
        if (me.succeeded()) {
            state.update(StoreArea::Session, [&] { state.setAuthUser(userOfReply(me)); });
            // Signing out from the picker (outlets unavailable) ends like a
            // failed user check: back to the login after the loads.
            std::function<void()> onSignOut = [&goToLogin, page, this] {
                goToLogin = true;
                signOutNow(page);
            };
            co_await openOutletPicker(false, onSignOut);
            if (!page)
                co_return {};
        } else {
            co_await signOutNow(page);
            // Signing out may have closed the screen, and this model with it.
            if (!page)
                co_return {};
            goToLogin = true;
        }
    }
    // The loads run interleaved; each writes only its own fields.
    QCoro::Task<LoadOutcome> customers = loadCustomers(page);
    QCoro::Task<LoadOutcome> company = loadCompanyAndOrderTypes(page);
    QCoro::Task<LoadOutcome> catalogue = loadCatalogue(page);
    QList<LoadOutcome> outcomes;
    outcomes << co_await customers;
    outcomes << co_await company;
    outcomes << co_await catalogue;
    if (page && goToLogin)
        goNamedAuth(page, QStringLiteral("Login"));
    co_return outcomes;
}

QCoro::Task<LoadOutcome> PosModel::loadCustomers(QPointer<QWidget> page)
{
    FFAppState &state = FFAppState::instance();
    // A failed load keeps the customers of the last good one; a till that
    // has none yet offers "Walk-in" meanwhile.
    if (state.customerLists().isEmpty())
        resetCustomerLists(state);
    const QString bearer = token();
    CustomersLoad load = co_await fetchCustomers(bearer);
    if (!page)
        co_return LoadOutcome { LoadedData::Customers };
    customersResponse = load.response;
    storeCustomers(state, load);
    co_return load.outcome;
}

QCoro::Task<LoadOutcome> PosModel::loadCompanyAndOrderTypes(QPointer<QWidget> page)
{
    FFAppState &state = FFAppState::instance();
    if (state.orderTypeLists().isEmpty())
        resetOrderTypeLists(state);
    const QString bearer = token();
    ApiCallResponse reply = co_await fetchCompany(bearer);
    if (!page)
        co_return LoadOutcome { LoadedData::Company };
    companyResponse = reply;
    co_return storeCompanyAndOrderTypes(state, reply);
}

QCoro::Task<LoadOutcome> PosModel::loadCatalogue(QPointer<QWidget> page)
{
    const QString bearer = token();
    CatalogueLoad load = co_await ::loadCatalogue(FFAppState::instance(), bearer);
    if (!page)
        co_return load.outcome;
    itemsResponse = load.response;
    co_return load.outcome;
}

QCoro::Task<> PosModel::loadProducts(QPointer<QWidget> page)
{
    const QString bearer = token();
    ApiCallResponse reply = co_await fetchProducts(bearer);
    if (!page)
        co_return;
    productsResponse = reply;
    productsLoaded();
}

QCoro::Task<AddToCart> PosModel::scan(QString code)
{
    const AddToCart result = scanIntoCart(FFAppState::instance(), code);
    if (result == AddToCart::BlankCode)
        co_return result;
    co_await recalculateAll();
    co_return result;
}
QCoro::Task<> PosModel::changeCustomer(std::optional<QString> id)
{
    dropDownPelangganValue = id;
    FFAppState &state = FFAppState::instance();
    state.update(StoreArea::Sale, [&] { state.setSelectedCustomer(id.value_or(QString())); });
    co_return;
}

QCoro::Task<> PosModel::changeOrderType(QPointer<QWidget> page, std::optional<qint64> id)
{
    if (restoringOrderType_)
        co_return;
    FFAppState &state = FFAppState::instance();
    // The lines go with the type: ask before a cart is emptied.
    if (!state.CartItemsState().isEmpty()) {
        const QString title = QStringLiteral("Ganti tipe pesanan");
        const QString text = QStringLiteral("Ganti tipe pesanan akan mengosongkan keranjang.");
        const QStringList buttons { QStringLiteral("Batal"), QStringLiteral("Ya") };
        const int answer = co_await showAlertDialog(page, title, text, buttons);
        if (!page)
            co_return;
        if (answer != 1) {
            restoreOrderTypeChoice();
            co_return;
        }
    }
    dropDownOrderTypeValue = id;
    switchOrderType(state, id);
    co_await recalculateAll();
}

void PosModel::restoreOrderTypeChoice()
{
    // The drop-down shows the type the lines were priced for again, which
    // is no new choice.
    restoringOrderType_ = true;
    dropDownOrderTypeValueController->setValue(dropDownOrderTypeValue
            ? std::optional<QString>(QString::number(*dropDownOrderTypeValue))
            : std::nullopt);
    restoringOrderType_ = false;
    redraw(pos_part::dropDowns);
}

QCoro::Task<> PosModel::clearCart()
{
    clearSale(FFAppState::instance());
    co_await recalculateAll();
}

QCoro::Task<bool> PosModel::signOut(QPointer<QWidget> page)
{
    const QString title = QStringLiteral("Konfirmasi logout");
    QString text = QStringLiteral("Yakin  ingin keluar akun?");
    // They stay on this till and go out under the next sign-in.
    if (const qsizetype unsent = Outbox::instance().waitingCount())
        text = QStringLiteral("Ada %1 transaksi belum terkirim. Transaksi tetap tersimpan di "
                              "perangkat ini dan dikirim setelah login berikutnya.\n\n")
                   .arg(unsent)
            + text;
    const QStringList buttons { QStringLiteral("Batal"), QStringLiteral("Ya") };
    const int answer = co_await showAlertDialog(page, title, text, buttons);
    if (!page || answer != 1)
        co_return false;
    co_await signOutNow(page);
    if (!page)
        co_return true;
    // The sale in progress goes as a whole: its lines, its discount and its
    // customer, so the next cashier does not start with half of it.
    co_await clearCart();
    if (!page)
        co_return true;
    forgetSession(FFAppState::instance());
    goNamedAuth(page, QStringLiteral("Login"));
    co_return true;
}

QCoro::Task<> PosModel::signOutNow(QPointer<QWidget> page)
{
    prepareAuthEvent(page);
    authManager().signOut();
    co_await zentilDesktopAuthUserSubject().settled();
    if (page)
        clearRedirectLocation(page);
}

QCoro::Task<> PosModel::recalculateAll()
{
    co_await recalculateAllGlobal();
}
