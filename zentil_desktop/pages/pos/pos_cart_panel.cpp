#include "pages/pos/pos_cart_panel.h"

#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "till/cart_rows.h"

#include <QApplication>
#include <QFrame>
#include <QVBoxLayout>

PosCartPanel::PosCartPanel(
    FFDynamicModels<ListOrderItemPosModel> *models, FFRedraws *redraws, QWidget *parent)
    : QScrollArea(parent)
    , models_(models)
    , redraws_(redraws)
{
    setObjectName(QStringLiteral("cartList"));
    // A click on a row's delete button leaves the keyboard with the scanner:
    // the next code scanned must still reach it. Tab still reaches the rows.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    content_ = new QWidget(this);
    fillBackground(content_, FFTheme::of(this).secondaryBackground());
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // A row shown lays the column out at once: the column grows first, or
    // every row above would shrink a little to make room for it, and move.
    column_->setSizeConstraint(QLayout::SetMinimumSize);
    column_->addStretch();
    setWidget(content_);
}

bool PosCartPanel::shows(const QList<CartItemsStruct> &cart) const
{
    return shown_ && *shown_ == cart;
}

bool PosCartPanel::hasFocusInRows() const
{
    return content_->isAncestorOf(QApplication::focusWidget());
}

void PosCartPanel::showCart(const QList<CartItemsStruct> &cart)
{
    const CartRowsChange change = cartRowsChange(shown_.value_or(QList<CartItemsStruct>()), cart);
    removeRows(change.from, change.removed);
    addRows(cart, change.from, change.added);
    if (change.shiftsRows())
        renumberFrom(change.from + change.added);
    for (const qsizetype position : change.changed)
        rows_[position].line->showLine(cart[position]);
    shown_ = cart;
}

void PosCartPanel::removeRows(qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i) {
        const Row &row = rows_[i];
        // Out of view at once; from memory later, as the row may still be
        // running the delete that caused this change. Its model is not
        // used again.
        row.scope->hide();
        // Nor found by its position's name meanwhile.
        row.line->setObjectName(QString());
        delete column_->takeAt(int(from));
        row.scope->deleteLater();
        models_->dropModel(row.modelKey);
    }
    rows_.remove(from, count);
}

void PosCartPanel::addRows(const QList<CartItemsStruct> &cart, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i) {
        const QString key = QString::number(++rowsMade_);
        ModelScope *scope = wrapWithModel(
            models_->addModel(key),
            [&](QWidget *parent) { return new ListOrderItemPosWidget(int(i), cart[i], parent); },
            redraws_, content_);
        // The scroll area gives the column its minimum height: a row that
        // could shrink would be drawn squeezed in a long cart.
        scope->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column_->insertWidget(int(i), scope);
        rows_.insert(i, Row { scope, qobject_cast<ListOrderItemPosWidget *>(scope->child()), key });
    }
}

void PosCartPanel::renumberFrom(qsizetype from)
{
    for (qsizetype i = from; i < rows_.size(); ++i)
        rows_[i].line->setPosition(int(i));
}
