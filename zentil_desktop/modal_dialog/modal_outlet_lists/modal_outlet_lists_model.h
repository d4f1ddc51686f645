#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"

#include <QPointer>

// An outlet as the picker lists it: "$.id" and "$.name" as text ("null" when missing).
struct OutletChoice {
    QString id;
    QString name;
};

// The outlets of a GetOutletsCall reply; none when it carries no "data" list.
QList<OutletChoice> outletChoices(const ApiCallResponse &reply);

class ModalOutletListsModel final : public FFModel {
public:
    std::optional<ApiCallResponse> outletsResponse;

    // Loads the outlets; the dialog owns the model, so nothing is touched
    // once `dialog` is gone.
    QCoro::Task<> loadOutlets(QPointer<QWidget> dialog);
    // Stores the till's active outlet, written through to the user's store.
    static void choose(const OutletChoice &outlet);
};
