#pragma once

#include "actions/actions.h"
#include "actions/load_outcome.h"
#include "backend/api_requests/api_manager.h"
#include "components/list_order_item_pos/list_order_item_pos_widget.h"
#include "ff/widgets/ff_model.h"
#include "ff/widgets/form_field_controller.h"

#include <QPointer>

// The parts of the POS screen, each redrawn on its own.
namespace pos_part {
// The outlet in the title bar.
inline constexpr FFRedraws::Parts title = 0x1;
// The customers and order types the drop-downs offer.
inline constexpr FFRedraws::Parts dropDowns = 0x2;
inline constexpr FFRedraws::Parts cart = 0x4;
// The totals, with the company's service charge and tax rates.
inline constexpr FFRedraws::Parts summary = 0x8;
} // namespace pos_part

// What the POS screen loads and does: the opening sequence, the two loads,
// scanning, the drop-down changes, clearing the cart and signing out. The
// screen owns the model; each flow stops once the screen is gone.
class PosModel final : public FFModel {
public:
    std::optional<ApiCallResponse> userResponse;
    std::optional<ApiCallResponse> customersResponse;
    std::optional<ApiCallResponse> companyResponse;
    // The catalogue reply of the opening, its body gone to the reader.
    std::optional<ApiCallResponse> itemsResponse;
    // The products reply; the side drawer waits for it.
    std::optional<ApiCallResponse> productsResponse;

    std::optional<QString> dropDownPelangganValue;
    std::unique_ptr<FormFieldController<QString>> dropDownPelangganValueController;
    std::optional<qint64> dropDownOrderTypeValue;
    // Holds the order type id as decimal text: the drop-down's options are texts.
    std::unique_ptr<FormFieldController<QString>> dropDownOrderTypeValueController;
    std::unique_ptr<FFDynamicModels<ListOrderItemPosModel>> listOrderItemPosModels;

    // Opens the outlet picker over the screen and waits until it closes;
    // onSignOut is offered when the outlets cannot be loaded.
    std::function<QCoro::Task<>(bool dismissible, std::function<void()> onSignOut)>
        openOutletPicker;
    // Told once productsResponse has come.
    std::function<void()> productsLoaded = [] {};

    void initState(QWidget *context) override;
    void dispose() override;

    // Ends when the opening loads have; what they came to, for the cashier.
    QCoro::Task<QList<LoadOutcome>> onOpen(QPointer<QWidget> page);
    QCoro::Task<LoadOutcome> loadCustomers(QPointer<QWidget> page);
    QCoro::Task<LoadOutcome> loadCompanyAndOrderTypes(QPointer<QWidget> page);
    QCoro::Task<LoadOutcome> loadCatalogue(QPointer<QWidget> page);
    // Started as the screen is built, before the opening sequence.
    QCoro::Task<> loadProducts(QPointer<QWidget> page);
    // Anything but Added leaves the cart as it was; a blank code does
    // nothing at all, not even a recomputation.
    QCoro::Task<AddToCart> scan(QString code);
    QCoro::Task<> changeCustomer(std::optional<QString> id);
    // Asks first when the cart has lines; "Batal" keeps the former type.
    QCoro::Task<> changeOrderType(QPointer<QWidget> page, std::optional<qint64> id);
    QCoro::Task<> clearCart();
    // Asks first; true when the cashier signed out.
    QCoro::Task<bool> signOut(QPointer<QWidget> page);
    QCoro::Task<> recalculateAll();

private:
    QCoro::Task<> signOutNow(QPointer<QWidget> page);
    void restoreOrderTypeChoice();

    bool restoringOrderType_ = false;
};
