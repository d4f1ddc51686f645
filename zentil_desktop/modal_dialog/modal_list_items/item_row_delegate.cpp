/*
 * Paints the item rows and turns mouse clicks on them into signals. One function works out where
 * the parts of a row lie, and painting, hit testing and placing the SKU editor all use it, so what
 * is drawn and what reacts stay in line. A click on the SKU only emits a signal; the editor is
 * created once the view is told to edit that index.
 */
#include "modal_dialog/modal_list_items/item_row_delegate.h"

#include "ff/widgets/ff_theme.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "modal_dialog/modal_list_items/item_list_model.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kInset = 12;
constexpr int kGap = 16;
constexpr int kImageSide = 40;
constexpr int kPriceWidth = 100;
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 40;

const QString kButtonLabel = QStringLiteral("Tambah ke keranjang");

// Centres a part vertically in its row: a 40-pixel button in a 64-pixel row starts 12 below the
// top.
QRect centredBox(const QRect &row, int left, int width, int height)
{
    return QRect(left, row.top() + (row.height() - height) / 2, width, height);
}

QFont rowFont()
{
    return FFTheme::of().bodyMedium().font();
}

} // namespace

// Fixed parts are placed from both ends and the three texts share what is left. For a row 1000
// wide at x = 0, the image starts at 12, the button at 808 and the price at 692. The text then
// starts at 68 and has 608 pixels: 182 for the SKU, 243 for the product name and the remaining 183
// for the variant.
ItemRowGeometry itemRowGeometry(const QRect &row)
{
    ItemRowGeometry parts;
    parts.image = centredBox(row, row.left() + kInset, kImageSide, kImageSide);
    // QRect::right() is the last pixel inside the rectangle, not the one after it, hence the + 1
    // here and in the text start below.
    parts.button
        = centredBox(row, row.right() - kInset - kButtonWidth + 1, kButtonWidth, kButtonHeight);
    parts.price
        = centredBox(row, parts.button.left() - kGap - kPriceWidth, kPriceWidth, row.height());
    const int textLeft = parts.image.right() + 1 + kGap;
    const int textWidth = qMax(0, parts.price.left() - kGap - textLeft);
    const int skuWidth = textWidth * 3 / 10;
    const int nameWidth = textWidth * 4 / 10;
    // The gap is taken out of the column's own width, so the next column still starts at a full
    // share. The variant name needs none, as the gap before the price is already left out of the
    // text width.
    parts.sku = centredBox(row, textLeft, skuWidth - kGap, row.height());
    parts.productName = centredBox(row, textLeft + skuWidth, nameWidth - kGap, row.height());
    parts.variantName = centredBox(
        row, textLeft + skuWidth + nameWidth, textWidth - skuWidth - nameWidth, row.height());
    return parts;
}

ItemRowDelegate::ItemRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ItemRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const FFTheme &theme = FFTheme::of();
    const ItemRowGeometry parts = itemRowGeometry(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The keyboard's current row stands out, its button ringed like a focused one.
    const bool current = option.state & QStyle::State_HasFocus;
    painter->fillRect(option.rect, current ? theme.alternate() : theme.secondaryBackground());
    paintRowPicture(painter, parts.image, index.data(Qt::DecorationRole).value<QPixmap>());
    paintTexts(painter, parts, index);
    paintButton(painter, parts.button);
    if (current) {
        painter->setPen(QPen(theme.primaryText(), 2));
        painter->setBrush(Qt::NoBrush);
        // The ring lies 3 pixels outside the button; the row leaves 12 above and below it, so it
        // does not reach the neighbouring rows.
        painter->drawRoundedRect(QRectF(parts.button).adjusted(-3, -3, 3, 3), 10, 10);
    }
    // Drawn after the background fill, which would otherwise cover it; the line lies on the row's
    // own last pixel line.
    painter->setPen(QPen(theme.secondaryText(), 1));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

void ItemRowDelegate::paintTexts(
    QPainter *painter, const ItemRowGeometry &parts, const QModelIndex &index) const
{
    const QFont font = rowFont();
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(FFTheme::of().primaryText());
    const std::pair<QRect, int> columns[] = {
        { parts.sku, ItemListModel::SkuRole },
        { parts.productName, ItemListModel::ProductNameRole },
        { parts.variantName, ItemListModel::VariantNameRole },
        { parts.price, ItemListModel::PriceRole },
    };
    for (const auto &[box, role] : columns) {
        const QString text
            = metrics.elidedText(index.data(role).toString(), Qt::ElideRight, box.width());
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

void ItemRowDelegate::paintButton(QPainter *painter, const QRect &box) const
{
    const FFTheme &theme = FFTheme::of();
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.success());
    painter->drawRoundedRect(box, 8, 8);
    const TextStyle label
        = theme.titleSmall().override(QStringLiteral("Maven Pro"), theme.info(), 14);
    painter->setFont(label.font());
    painter->setPen(label.color);
    painter->drawText(box, Qt::AlignCenter, kButtonLabel);
}

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The list gives every row its full width; asking for more would scroll sideways.
    return QSize(1, kRowHeight);
}

bool ItemRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only a release counts as a click; other events keep the base class's handling. Releases of
    // other mouse buttons are left unhandled below.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *click = static_cast<QMouseEvent *>(event);
    if (click->button() != Qt::LeftButton)
        return false;
    // The button is only painted and gets no events of its own, so the click position is compared
    // with the same boxes that paint() used for this row.
    const ItemRowGeometry parts = itemRowGeometry(option.rect);
    const QPoint at = click->position().toPoint();
    if (parts.button.contains(at)) {
        Q_EMIT addToCartClicked(index.row());
        return true;
    }
    if (parts.sku.contains(at)) {
        Q_EMIT skuClicked(index);
        return true;
    }
    return false;
}

QWidget *ItemRowDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *sku = new QLineEdit(parent);
    sku->setObjectName(QStringLiteral("skuText"));
    sku->setReadOnly(true);
    sku->setFrame(false);
    sku->setFont(rowFont());
    return sku;
}

// The whole SKU is selected at once, so it can be copied without dragging over it first. Nothing
// is written back when the editor closes, because setModelData() is empty.
void ItemRowDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *sku = static_cast<QLineEdit *>(editor);
    sku->setText(index.data(ItemListModel::SkuRole).toString());
    sku->selectAll();
}

void ItemRowDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Covers just the SKU column, so the rest of the row stays visible while the text is open.
    editor->setGeometry(itemRowGeometry(option.rect).sku);
}
