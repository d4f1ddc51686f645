#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"
#include "till/outlet_lists.h"

#include <QPointer>

class ModalOutletListsModel final : public FFModel {
public:
    std::optional<ApiCallResponse> outletsResponse;
    // The outlets of the last answer; none when it held no list (the picker
    // then offers a retry).
    std::optional<QList<OutletChoice>> outlets;

    // Loads the outlets; the dialog owns the model, so nothing is touched
    // once `dialog` is gone.
    QCoro::Task<> loadOutlets(QPointer<QWidget> dialog);
    // Stores the till's active outlet, written through to the user's store.
    static void choose(const OutletChoice &outlet);
};
