#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"
#include "till/discounts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class FFDialogContent;

class ModalDiscountModel final : public FFModel {
public:
    // The latest answer; none until the first arrives. Each one asks the
    // dialog to redraw its list.
    std::optional<ApiCallResponse> discountsResponse;
    // What the latest answer leaves to offer: its discounts, or the last
    // good ones when it failed.
    OfferedDiscounts offered;

    // As the dialog opens: asks for the discounts, and again whenever the
    // store notifies while the dialog is open, whatever it notifies about.
    void open(FFDialogContent *dialog);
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
