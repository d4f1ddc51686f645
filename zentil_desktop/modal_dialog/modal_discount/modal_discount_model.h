#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>

class FFAppState;
class FFDialogContent;

// The discounts of a GetDiscountsCall reply, in its order; none when it
// carries no "data" list.
QList<Json> discountRows(const ApiCallResponse &reply);

// A discount's member as the list shows it: its JSON text, "null" when missing.
QString discountText(const Json &discount, const char *member);

// What choosing a discount stores.
struct DiscountChoice {
    qint64 amount = 0;
    QString type;
    QString id;
};
// None when the discount's amount is not a whole number: it cannot be chosen.
std::optional<DiscountChoice> discountChoice(const Json &discount);
// Puts the discount on the cart: its rupiah value for the current subtotal,
// and its amount and type (written through to the user's store) and id.
void applyDiscountChoice(FFAppState &state, const DiscountChoice &choice);

class ModalDiscountModel final : public FFModel {
public:
    // The latest answer; none until the first arrives.
    std::optional<ApiCallResponse> discountsResponse;
    // Redraws the list from discountsResponse.
    std::function<void()> rebuild = [] {};

    void dispose() override
    {
        rebuild = [] {};
    }

    // Asks for the discounts; asked again while a request runs, it asks once
    // more when that one has answered, so the list reflects the last ask.
    // The dialog owns this model: nothing is touched once it is gone.
    QCoro::Task<> loadDiscounts(QPointer<FFDialogContent> dialog);
    // Chooses `discount` and closes the dialog; nothing happens when its
    // amount is not a whole number.
    QCoro::Task<> chooseDiscount(QPointer<FFDialogContent> dialog, Json discount);

private:
    bool loading_ = false;
    bool askAgain_ = false;
};
