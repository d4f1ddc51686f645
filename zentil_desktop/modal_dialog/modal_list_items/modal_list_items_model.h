#pragma once

#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/items_struct.h"
#include "ff/ff_model.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPointer>

#include <functional>

class FFDialogContent;
class QLineEdit;

// The records of a catalogue reply, read on a pool thread: a large shop's
// catalogue takes longer to read than a frame lasts. None when the body has
// no "data" or an element is not an item (logged). The body goes with it.
QFuture<std::optional<QList<ItemsStruct>>> itemsFromBodyInBackground(std::optional<Json> body);

class ModalListItemsModel final : public FFModel {
public:
    // The two search fields; made by the dialog when it opens.
    QPointer<QLineEdit> skuSearchField;
    QPointer<QLineEdit> nameSearchField;
    // The last items reply; its body has gone to the reader.
    std::optional<ApiCallResponse> itemsResponse;
    // Redraws the dialog from the state store and the fields' texts.
    std::function<void()> rebuild = [] {};

    void dispose() override;

    // Reloads the catalogue into itemLists; a failed request keeps the one
    // there is. The dialog owns this model: nothing is touched once it is gone.
    QCoro::Task<> reloadCatalogue(QPointer<FFDialogContent> dialog);
    // Puts one unit of `item` into the cart, recomputes the totals and closes.
    QCoro::Task<> addToCart(QPointer<FFDialogContent> dialog, ItemsStruct item);
};
