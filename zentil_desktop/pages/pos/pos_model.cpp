#include "pages/pos/pos_model.h"

#include "actions/actions.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_alert_dialog.h"
#include "ff/widgets/nav.h"
#include "modal_dialog/modal_list_items/catalogue_load.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPos, "zentil.pos")

using namespace DirectusDevGroup;

namespace {

QString token()
{
    return currentAuthenticationToken().value_or(QString());
}

QString textAt(const ApiCallResponse &reply, const QString &path)
{
    const auto value = reply.get(path);
    return jsonText(value ? &*value : nullptr);
}

} // namespace

void PosModel::initState(QWidget *)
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
        ApiCallResponse me = co_await getMeCall.call(bearer);
        if (!page)
            co_return {};
        userResponse = me;
        if (me.succeeded()) {
            state.setAuthUser(UserStruct({ .id = textAt(me, QStringLiteral("$.data.id")),
                .firstName = textAt(me, QStringLiteral("$.data.first_name")),
                .role = textAt(me, QStringLiteral("$.data.role")) }));
            rebuild();
            // Signing out from the picker (outlets unavailable) ends like a
            // failed user check: back to the login after the loads.
            std::function<void()> onSignOut = [&goToLogin, page, this] {
                goToLogin = true;
                signOutNow(page);
            };
            co_await openOutletPicker(false, onSignOut);
            if (!page)
                co_return {};
            rebuild();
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
    LoadOutcome outcome { LoadedData::Customers };
    state.deleteCustomerLists();
    rebuild();
    state.addToCustomerLists(CustomersStruct({ .name = QStringLiteral("Walk-in") }));
    rebuild();
    const QString query = QStringLiteral("filter[deleted][_eq]=false");
    const QString bearer = token();
    ApiCallResponse reply = co_await getCustomersCall.call(query, bearer);
    if (!page)
        co_return outcome;
    customersResponse = reply;
    const auto data = reply.get(QStringLiteral("$.data"));
    if (!reply.succeeded() || !data || !data->is_array())
        co_return outcome;
    ReadRecords<CustomersStruct> customers
        = readRecordList<CustomersStruct>(*data, LoadedData::Customers);
    outcome.unreadableRecords = customers.unreadable;
    // Not one customer readable: a broken reply, treated as a failed one.
    if (customers.records.isEmpty() && customers.unreadable > 0)
        co_return outcome;
    state.setCustomerLists(std::move(customers.records));
    rebuild();
    co_return outcome;
}

QCoro::Task<LoadOutcome> PosModel::loadCompanyAndOrderTypes(QPointer<QWidget> page)
{
    FFAppState &state = FFAppState::instance();
    LoadOutcome outcome { LoadedData::Company };
    state.deleteOrderTypeLists();
    rebuild();
    state.addToOrderTypeLists(OrderTypeStruct({ .label = QStringLiteral("-"), .id = 0 }));
    rebuild();
    const QString bearer = token();
    ApiCallResponse reply = co_await getCompanyCall.call(bearer);
    if (!page)
        co_return outcome;
    companyResponse = reply;
    if (!reply.succeeded())
        co_return outcome;
    if (const auto record = reply.get(QStringLiteral("$.data[0]"))) {
        // An unreadable record keeps the stored company; its order types,
        // read one by one below, are still offered.
        if (!record->is_object())
            qCWarning(lcPos) << "The company reply holds no record";
        else if (auto company = readRecord<CompanyStruct>(*record, LoadedData::Company))
            state.setCompany(std::move(*company));
        else
            outcome.unreadableRecords = 1;
        rebuild();
    }
    for (int n = 1; n <= 5; ++n) {
        const auto value = reply.get(QStringLiteral("$.data[0].order_type_label%1").arg(n));
        // A type the company has not named is not set up: not offered.
        const auto label = offeredOrderTypeLabel(value ? &*value : nullptr);
        if (!label)
            continue;
        state.addToOrderTypeLists(OrderTypeStruct({ .label = *label, .id = n }));
        rebuild();
    }
    co_return outcome;
}

QCoro::Task<LoadOutcome> PosModel::loadCatalogue(QPointer<QWidget> page)
{
    CatalogueLoad load = co_await ::loadCatalogue();
    if (!page)
        co_return load.outcome;
    itemsResponse = load.response;
    if (load.stored)
        rebuild();
    co_return load.outcome;
}

QCoro::Task<AddToCart> PosModel::scan(QString code)
{
    FFAppState &state = FFAppState::instance();
    const AddToCart result = addScannedCodeToCart(state, code);
    if (result == AddToCart::BlankCode)
        co_return result;
    if (result == AddToCart::Added)
        rebuild();
    state.setCartItemsState(recalculateCart(state.CartItemsState()));
    rebuild();
    co_await recalculateAll();
    co_return result;
}

QCoro::Task<> PosModel::changeCustomer(std::optional<QString> id)
{
    dropDownPelangganValue = id;
    rebuild();
    FFAppState::instance().setSelectedCustomer(id.value_or(QString()));
    rebuild();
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
    rebuild();
    state.setCartOrderType(id.value_or(0));
    // The order is sent with its type's label, so keep it with the id.
    for (const OrderTypeStruct &type : state.orderTypeLists()) {
        if (type.id() == id.value_or(0))
            state.setCartOrderTypeLabel(type.label());
    }
    rebuild();
    // Line prices were fixed for the former order type.
    state.setCartItemsState({});
    rebuild();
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
    rebuild();
}

QCoro::Task<> PosModel::clearCart()
{
    FFAppState &state = FFAppState::instance();
    state.setCartItemsState({});
    // A checkout left unfinished belongs to the sale now gone, also one of
    // an empty cart.
    state.dropPendingCheckout();
    rebuild();
    state.setCartDiscount(0);
    state.deleteCartDiscountAmount();
    state.deleteCartDiscountType();
    // The discount's id goes too, or the next order would name a discount
    // it did not get.
    state.setSelectedDiscount(QString());
    rebuild();
    co_await recalculateAll();
}

QCoro::Task<bool> PosModel::signOut(QPointer<QWidget> page)
{
    const QString title = QStringLiteral("Konfirmasi logout");
    const QString text = QStringLiteral("Yakin  ingin keluar akun?");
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
    FFAppState &state = FFAppState::instance();
    state.setSelectedCustomer(QString());
    state.deleteAuthUserId();
    state.deleteOutletActive();
    state.deleteOutletActiveName();
    rebuild();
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
