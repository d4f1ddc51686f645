/*
 * Serves the stock list to the view through a list of positions, so a filter changes only which
 * entries are reached. show() replaces both lists together, and data() works out each role on
 * request.
 */
#include "pages/inventory/stock_list_model.h"

#include "backend/api_requests/backoffice_settings.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "till/inventory_stocks.h"

StockListModel::StockListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Each position must be valid in stocks. Both lists change inside one reset, so the view never
// pairs old positions with new stock.
void StockListModel::show(const QList<StocksStruct> &stocks, QList<qsizetype> shown)
{
    beginResetModel();
    stocks_ = stocks;
    shown_ = std::move(shown);
    endResetModel();
}

const StocksStruct &StockListModel::stockAt(int row) const
{
    // With shown_ holding 4 and 9, row 1 is stocks_[9]. The row is not checked here; data() checks
    // it first.
    return stocks_[shown_[row]];
}

void StockListModel::imageChanged(const QString &)
{
    // Only the rows on screen are painted, so telling the view of all is cheap.
    if (!shown_.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), { Qt::DecorationRole });
}

int StockListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant StockListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const StocksStruct &stock = stockAt(index.row());
    switch (role) {
    case SkuRole:
        return stockSkuOf(stock);
    case ProductNameRole:
        return stockProductNameOf(stock);
    case VariantNameRole:
        return stockVariantNameOf(stock);
    case StockRole:
        return stockCountText(stock);
    case ImageUrlRole:
        return stockImageUrl(backOfficeSettings().baseUrl, stock);
    case Qt::DecorationRole:
        return ItemImages::shared().pixmap(stockImageUrl(backOfficeSettings().baseUrl, stock));
    case ObjectNameRole:
        // Numbered by the row on screen, not by the position in the stock list.
        return QStringLiteral("stockRow%1").arg(index.row());
    default:
        return {};
    }
}
