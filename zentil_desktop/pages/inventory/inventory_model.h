#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"
#include "ff/widgets/form_field_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class QLineEdit;

class InventoryModel final : public FFModel {
public:
    // The "Cari SKU" field; made by the page when it opens.
    QPointer<QLineEdit> skuField;
    // The outlet whose stock is shown: the till's active outlet at opening.
    std::optional<QString> outletChoice;
    std::unique_ptr<FormFieldController<QString>> outletChoiceController;
    // The last stock reply; its body has gone to the reader.
    std::optional<ApiCallResponse> stocksResponse;
    // The outlets reply of this visit, when the till had no outlets yet.
    std::optional<ApiCallResponse> outletsResponse;

    void initState(QWidget *context) override;
    void dispose() override;

    // What the screen does as it opens: the outlets when the till has none
    // yet (only the Transactions screen loads them otherwise), then the stock.
    QCoro::Task<> openScreen(QPointer<QWidget> page);
    // Loads the stock rows of the outlet choice into stockLists; a failed
    // request says so and keeps the rows there are. Only the latest load
    // stores, so a slow answer for an outlet left meanwhile is dropped.
    QCoro::Task<> getStockLists(QPointer<QWidget> page);
    // Shows another outlet's stock; the till's active outlet stays as it is.
    QCoro::Task<> chooseOutlet(QPointer<QWidget> page, std::optional<QString> outletId);

private:
    int latestLoad_ = 0;
};
