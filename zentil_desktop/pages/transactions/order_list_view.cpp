/*
 * Paints orders as plain rows and turns presses and keys into a call with a row number. The
 * delegate fetches the cell texts through the model's cell roles and gives every row one fixed
 * height. The view tracks the current row, which a press sets and the keyboard acts on, and leaves
 * the opening itself to the callback it was built with.
 */
#include "pages/transactions/order_list_view.h"

#include "ff/widgets/ff_theme.h"
#include "pages/transactions/order_list_model.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kInset = 12;
constexpr int kGap = 12;

} // namespace

OrderRowDelegate::OrderRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void OrderRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const FFTheme &theme = FFTheme::of();
    painter->save();
    // With selection switched off in the view, this focus state of the current row is what changes
    // a row's background.
    const bool current = option.state & QStyle::State_HasFocus;
    painter->fillRect(option.rect, current ? theme.alternate() : theme.secondaryBackground());
    const QFont font = theme.bodyMedium().font();
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(theme.primaryText());
    const QRect text = option.rect.adjusted(kInset, 0, -kInset, 0);
    // One gap is added because the last column has none after it. A row 824 wide has 800 for text,
    // so step is (800 + 12) / 4 = 203 and each box is 191 wide; the last one ends at 3 * 203 + 191
    // = 800.
    const int step = (text.width() + kGap) / OrderListModel::kCells;
    for (int c = 0; c < OrderListModel::kCells; ++c) {
        const QRect box(text.left() + c * step, text.top(), qMax(0, step - kGap), text.height());
        const QString cell = metrics.elidedText(
            index.data(OrderListModel::cellRole(c)).toString(), Qt::ElideRight, box.width());
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, cell);
    }
    painter->setPen(QPen(theme.secondaryText(), 0.5));
    painter->drawLine(QPointF(option.rect.left(), option.rect.bottom() + 0.5),
        QPointF(option.rect.right() + 1, option.rect.bottom() + 0.5));
    painter->restore();
}

QSize OrderRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The list gives every row its full width; asking for more would scroll sideways.
    return QSize(1, kRowHeight);
}

// `open` is called without a test, so it must hold a function.
OrderListView::OrderListView(std::function<void(int row)> open, QWidget *parent)
    : QListView(parent)
    , open_(std::move(open))
{
    setItemDelegate(new OrderRowDelegate(this));
    // True because sizeHint() is the same for every row; it lets the view measure one row instead
    // of thousands.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(false);
    viewport()->setCursor(Qt::PointingHandCursor);
}

void OrderListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // Set before opening, so that Enter later acts on the row last pressed.
    setCurrentIndex(index);
    open_(index.row());
}

void OrderListView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (opens && currentIndex().isValid())
        open_(currentIndex().row());
    else
        QListView::keyPressEvent(event);
}
