/*
 * Shows one cart line as a row of labels with a delete button. The constructor builds empty labels
 * once and showLine() fills them, so a later change of the line reuses the same widgets. The row
 * keeps no copy of the line, only its position in the cart, and deletion goes by that position, so
 * whoever owns the rows must keep the positions current.
 */
#include "components/list_order_item_pos/list_order_item_pos_widget.h"

#include "actions/actions.h"
#include "app_state.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_icon_button.h"
#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ListOrderItemPosWidget::ListOrderItemPosWidget(
    int position, const CartItemsStruct &line, QWidget *parent)
    : QWidget(parent)
    , model_(createModel<ListOrderItemPosModel>(this))
{
    setPosition(position);
    const FFTheme &theme = FFTheme::of(this);
    const TextStyle body = theme.bodyMedium();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 8, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    sku_ = styledLabel(QString(), body, this, QStringLiteral("lineSku"));
    // The stretch factors 2, 3, 2, 2, 1 and 2 make 12 parts, so the product name is given about a
    // quarter of the width the labels share.
    row->addWidget(sku_, 2);
    product_ = styledLabel(QString(), body.override(QStringLiteral("Maven Pro"), {}, {}, 500), this,
        QStringLiteral("lineProduct"));
    row->addWidget(product_, 3);
    variant_ = styledLabel(QString(), body, this, QStringLiteral("lineVariant"));
    row->addWidget(variant_, 2);
    price_ = styledLabel(QString(), body, this, QStringLiteral("linePrice"));
    row->addWidget(price_, 2);
    qty_ = styledLabel(QString(), body, this, QStringLiteral("lineQty"));
    row->addWidget(qty_, 1);
    subtotal_ = styledLabel(QString(), body, this, QStringLiteral("lineSubtotal"));
    subtotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(subtotal_, 2);
    auto *remove = new FFIconButton(
        QStringLiteral("deleteLineButton"),
        FFIcon { 0xF1F8, FaStyle::Solid, 20, FixedColors::errorRed },
        [this] { return deleteLine(); }, FFIconButtonStyle {}, this);
    remove->setToolTip(QStringLiteral("Hapus"));
    row->addWidget(remove);
    column->addLayout(row);
    column->addWidget(thinRule(this));
    // Comes last because showLine() writes to all six labels and they must exist by then.
    showLine(line);
}

void ListOrderItemPosWidget::setPosition(int position)
{
    position_ = position;
    // The object name follows the position, so a lookup by name finds the row now standing there.
    setObjectName(QStringLiteral("Keyt1r_%1").arg(position));
}

void ListOrderItemPosWidget::showLine(const CartItemsStruct &line)
{
    // A label given its own text again does nothing: only what changed is drawn.
    sku_->setText(line.sku());
    // The price and the subtotal are shown as the line carries them; nothing is multiplied here.
    product_->setText(line.product().name());
    variant_->setText(line.variant().name());
    price_->setText(formatNumber(line.price(), QStringLiteral("Rp")));
    qty_->setText(QString::number(line.qty()));
    subtotal_->setText(formatNumber(line.subtotal(), QStringLiteral("Rp")));
}

QCoro::Task<> ListOrderItemPosWidget::deleteLine()
{
    FFAppState &state = FFAppState::instance();
    state.update(StoreArea::Sale, [&] { state.removeAtIndexFromCartItemsState(position_); });
    co_await recalculateAllGlobal();
}
