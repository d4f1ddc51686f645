#pragma once

#include "actions/actions.h"
#include "actions/load_outcome.h"
#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/items_struct.h"
#include "ff/widgets/ff_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class FFDialogContent;
class QLineEdit;

class ModalListItemsModel final : public FFModel {
public:
    // The two search fields; made by the dialog when it opens.
    QPointer<QLineEdit> skuSearchField;
    QPointer<QLineEdit> nameSearchField;
    // The last items reply; its body has gone to the reader.
    std::optional<ApiCallResponse> itemsResponse;

    void dispose() override;

    // Reloads the catalogue into itemLists; a failed request keeps the one
    // there is. The dialog owns this model: once the dialog is gone the new
    // catalogue still reaches the store, and only the dialog's own updates
    // are skipped.
    QCoro::Task<LoadOutcome> reloadCatalogue(QPointer<FFDialogContent> dialog);
    // Puts one unit of `item` into the cart, recomputes the totals and closes;
    // an item without a price for the order type is refused and the dialog stays.
    QCoro::Task<AddToCart> addToCart(QPointer<FFDialogContent> dialog, ItemsStruct item);
};
