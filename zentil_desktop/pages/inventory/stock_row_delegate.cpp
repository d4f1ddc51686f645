/*
 * Lays out and paints one stock row: picture, SKU, product, variant and count. stockRowGeometry()
 * alone decides the boxes, and the column header uses it too, so a change there moves titles and
 * cells together. paint() fills the background first, then draws the picture, the texts and the
 * dividing line over it.
 */
#include "pages/inventory/stock_row_delegate.h"

#include "ff/widgets/ff_theme.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "pages/inventory/stock_list_model.h"

#include <QPainter>

namespace {

constexpr int kInset = 12;
constexpr int kGap = 16;
constexpr int kImageSide = 40;
constexpr int kStockWidth = 120;

// A narrow row can make a width negative: a third of 10 less the gap of 16 gives -6, which becomes
// 0.
QRect cell(const QRect &row, int left, int width)
{
    return QRect(left, row.top(), qMax(0, width), row.height());
}

} // namespace

// For a row from x 0, 1000 wide, the picture spans 12 to 51 and the count 868 to 987. Text starts
// at 68 with 784 to share, so a third is 261: SKU at 68 and product at 329, each 245 wide. The
// variant starts at 590 and takes the remaining 262, rounding included.
StockRowGeometry stockRowGeometry(const QRect &row)
{
    StockRowGeometry parts;
    parts.image = QRect(
        row.left() + kInset, row.top() + (row.height() - kImageSide) / 2, kImageSide, kImageSide);
    parts.stock = cell(row, row.right() - kInset - kStockWidth + 1, kStockWidth);
    const int textLeft = parts.image.right() + 1 + kGap;
    const int textWidth = qMax(0, parts.stock.left() - kGap - textLeft);
    const int third = textWidth / 3;
    parts.sku = cell(row, textLeft, third - kGap);
    parts.productName = cell(row, textLeft + third, third - kGap);
    parts.variantName = cell(row, textLeft + 2 * third, textWidth - 2 * third);
    return parts;
}

StockRowDelegate::StockRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void StockRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const FFTheme &theme = FFTheme::of();
    const StockRowGeometry parts = stockRowGeometry(option.rect);
    // The view paints its rows with one painter, so pen, font and render hint are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool current = option.state & QStyle::State_HasFocus;
    painter->fillRect(option.rect, current ? theme.alternate() : theme.secondaryBackground());
    paintRowPicture(painter, parts.image, index.data(Qt::DecorationRole).value<QPixmap>());
    const QFont font = theme.bodyMedium().font();
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(theme.primaryText());
    const std::tuple<QRect, int, Qt::Alignment> columns[] = {
        { parts.sku, StockListModel::SkuRole, Qt::AlignLeft },
        { parts.productName, StockListModel::ProductNameRole, Qt::AlignLeft },
        { parts.variantName, StockListModel::VariantNameRole, Qt::AlignLeft },
        { parts.stock, StockListModel::StockRole, Qt::AlignHCenter },
    };
    for (const auto &[box, role, alignment] : columns) {
        const QString text
            = metrics.elidedText(index.data(role).toString(), Qt::ElideRight, box.width());
        painter->drawText(box, alignment | Qt::AlignVCenter, text);
    }
    painter->setPen(QPen(theme.secondaryText(), 0.5));
    // Half a pixel down is the middle of the row's last pixel line, so the thin line stays inside
    // this row.
    painter->drawLine(QPointF(option.rect.left(), option.rect.bottom() + 0.5),
        QPointF(option.rect.right() + 1, option.rect.bottom() + 0.5));
    painter->restore();
}

// The same height for every index, as the list's uniform item sizes require.
QSize StockRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The list gives every row its full width; asking for more would scroll sideways.
    return QSize(1, kRowHeight);
}
