#pragma once

#include "backend/schema/structs/stocks_struct.h"
#include "ff/widgets/ff_model.h"
#include "pages/inventory/inventory_model.h"

#include <QWidget>

class FFDropDown;
class QListView;
class QStackedWidget;
class StockListModel;

// The stock of one outlet: the till's active outlet at opening, any other
// through the drop-down, narrowed to one SKU by the "Cari SKU" field.
class InventoryWidget final : public QWidget {
    Q_OBJECT

public:
    explicit InventoryWidget(QWidget *parent = nullptr);

    InventoryModel &model() { return *model_; }
    StockListModel *rows() const { return rows_; }
    QListView *stockList() const { return list_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildSearchBar(QWidget *parent);
    QWidget *buildListArea(QWidget *parent);
    static constexpr FFRedraws::Parts kOutletsPart = 0x1;
    static constexpr FFRedraws::Parts kRowsPart = 0x2;
    void redraw(FFRedraws::Parts parts);
    void showOutlets();
    void showRows();

    ModelHandle<InventoryModel> model_;
    FFDropDown *outletDropDown_ = nullptr;
    StockListModel *rows_ = nullptr;
    FFRedraws *redraws_ = nullptr;
    QListView *list_ = nullptr;
    QStackedWidget *listOrEmpty_ = nullptr;
    QList<StocksStruct> shownStocks_;
    QString shownSku_;
};
