#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"
#include "till/customers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class FFDialogContent;

class ModalCustomerAddModel final : public FFModel {
public:
    QString name;
    QString phone;
    QString email;
    // The answer of the last save; none before one.
    std::optional<ApiCallResponse> addResponse;

    // Saves the customer; saved, the dialog closes and says so; refused, it
    // says so and stays open with the fields as typed. The dialog owns the
    // model: nothing is touched once it is gone.
    QCoro::Task<> save(QPointer<FFDialogContent> dialog);
};
