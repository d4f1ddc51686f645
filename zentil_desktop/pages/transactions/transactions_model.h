#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"
#include "ff/widgets/form_field_controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

class TransactionsModel final : public FFModel {
public:
    // The last answer of the outlets request of this visit.
    std::optional<ApiCallResponse> outletsResponse;
    // The days last chosen in the two pickers, at local midnight.
    std::optional<QDateTime> pickedStartDate;
    std::optional<QDateTime> pickedEndDate;
    // The outlet chosen in the drop-down on this visit; the filter itself
    // outlives the visit in the state store.
    std::optional<QString> outletChoice;
    // The drop-down's value; it starts empty on every visit.
    std::unique_ptr<FormFieldController<QString>> outletChoiceController
        = std::make_unique<FormFieldController<QString>>();

    // What the screen does as it opens: today as the range, the outlets,
    // then the orders.
    QCoro::Task<> openScreen(QPointer<QWidget> page);
    // Loads the rows for the filters in the state store; a failed load tells
    // "Error" and keeps the rows shown.
    QCoro::Task<> getTransactionList(QPointer<QWidget> page);

    QCoro::Task<> searchOrderNumber(QPointer<QWidget> page, QString text);
    // A day chosen in a picker, or none when it was closed without one: the
    // range then takes the day picked before, if any.
    QCoro::Task<> pickStartDate(QPointer<QWidget> page, std::optional<QDate> day);
    QCoro::Task<> pickEndDate(QPointer<QWidget> page, std::optional<QDate> day);
    QCoro::Task<> chooseOutlet(QPointer<QWidget> page, QString outletId);
};
