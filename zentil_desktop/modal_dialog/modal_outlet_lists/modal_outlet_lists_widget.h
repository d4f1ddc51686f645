#pragma once

#include "ff/widgets/ff_dialog.h"
#include "modal_dialog/modal_outlet_lists/modal_outlet_lists_model.h"

#include <functional>

class QScrollArea;
class QVBoxLayout;

// The till's outlet choice: lists the company's outlets and stores the one
// picked as the active outlet. When the list cannot be loaded it offers a
// retry and, when the opener gives one, a way to sign out instead.
class ModalOutletListsWidget final : public FFDialogContent {
    Q_OBJECT

public:
    explicit ModalOutletListsWidget(
        std::function<void()> onSignOut = {}, QWidget *parent = nullptr);

    ModalOutletListsModel &model() const { return *model_; }

    static constexpr QSize kSize { 500, 300 };

private:
    QCoro::Task<> load();
    void showLoading();
    void showOutlets(const QList<OutletChoice> &outlets);
    void showFailure();
    void clearList();
    QWidget *outletRow(const OutletChoice &outlet, int index);

    ModelHandle<ModalOutletListsModel> model_;
    std::function<void()> onSignOut_;
    QVBoxLayout *list_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};
