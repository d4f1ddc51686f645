/*
 * Presents chosen entries of a catalogue as list rows. A row number is looked up in the list of
 * shown positions, which gives the place in the catalogue, so both are replaced together inside
 * one model reset. Each role's value is worked out from the item on request.
 */
#include "modal_dialog/modal_list_items/item_list_model.h"

#include "backend/api_requests/backoffice_settings.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "till/item_list_entries.h"

ItemListModel::ItemListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ItemListModel::show(const Catalogue &catalogue, QList<qsizetype> shown)
{
    beginResetModel();
    catalogue_ = catalogue;
    shown_ = std::move(shown);
    endResetModel();
}

ItemsStruct ItemListModel::itemAt(int row) const
{
    // With shown positions {4, 9}, row 1 is catalogue entry 9. The row must be below rowCount(),
    // which data() checks before it calls this.
    return catalogue_[shown_[row]];
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ItemsStruct item = itemAt(index.row());
    switch (role) {
    case SkuRole:
        return item.sku();
    case ProductNameRole:
        return productNameOf(item);
    case VariantNameRole:
        return variantNameOf(item);
    case PriceRole:
        return QString::number(basePrice(item));
    case ImageUrlRole:
        return productImageUrl(backOfficeSettings().baseUrl, item);
    case Qt::DecorationRole:
        // Drawing a row is what requests its picture: an address not loaded yet is queued by this
        // lookup.
        return ItemImages::shared().pixmap(productImageUrl(backOfficeSettings().baseUrl, item));
    case ObjectNameRole:
        return QStringLiteral("itemRow%1").arg(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex &index) const
{
    // Editable only so the SKU can open as selectable text.
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}
