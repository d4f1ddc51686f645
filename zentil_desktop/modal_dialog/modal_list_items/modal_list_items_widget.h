#pragma once

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_model.h"
#include "modal_dialog/modal_list_items/modal_list_items_model.h"

class FFPressAction;
class ItemListModel;
class QLineEdit;
class QListView;

// The catalogue dialog of the POS screen: reloads the catalogue when it
// opens, lists it with a search by SKU or by name, and puts the picked item
// into the cart. Opened at 960 x 500 through showFFDialog.
class ModalListItemsWidget final : public FFDialogContent {
    Q_OBJECT

public:
    explicit ModalListItemsWidget(QWidget *parent = nullptr);

    ModalListItemsModel &model() const { return *model_; }
    QListView *itemList() const { return list_; }
    ItemListModel *rows() const { return rows_; }

    // A press of "Tambah ke keranjang" on a shown row; ignored while an
    // earlier press is still running.
    void addToCart(int shownRow);
    // Where a named part of a shown row is drawn, in the list's viewport,
    // after scrolling it into view: "itemRow<i>" or "addToCartButton<i>".
    // Empty when there is no such row.
    QRect controlRect(const QString &name);

private:
    // Shows the catalogue as the fields' texts filter it.
    void showRows();
    QWidget *buildTitleBar();
    QLineEdit *addSearchField(QLayout *row, const QString &name, const QString &hint);
    void buildList();

    ModelHandle<ModalListItemsModel> model_;
    ItemListModel *rows_ = nullptr;
    QListView *list_ = nullptr;
    FFPressAction *addPress_ = nullptr;
};
