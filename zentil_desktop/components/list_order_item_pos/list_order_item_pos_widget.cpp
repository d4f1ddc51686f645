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
#include <QPointer>
#include <QVBoxLayout>

ListOrderItemPosWidget::ListOrderItemPosWidget(int position, QWidget *parent)
    : QWidget(parent)
    , position_(position)
    , model_(createModel<ListOrderItemPosModel>(this))
{
    setObjectName(QStringLiteral("Keyt1r_%1").arg(position));
    const FFTheme &theme = FFTheme::of(this);
    const CartItemsStruct line = FFAppState::instance().CartItemsState().value(position);
    const TextStyle body = theme.bodyMedium();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 8, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(styledLabel(line.sku(), body, this, QStringLiteral("lineSku")), 2);
    row->addWidget(
        styledLabel(line.product().name(), body.override(QStringLiteral("Maven Pro"), {}, {}, 500),
            this, QStringLiteral("lineProduct")),
        3);
    row->addWidget(
        styledLabel(line.variant().name(), body, this, QStringLiteral("lineVariant")), 2);
    row->addWidget(styledLabel(formatNumber(line.price(), QStringLiteral("Rp")), body, this,
                       QStringLiteral("linePrice")),
        2);
    row->addWidget(
        styledLabel(QString::number(line.qty()), body, this, QStringLiteral("lineQty")), 1);
    auto *subtotal = styledLabel(formatNumber(line.subtotal(), QStringLiteral("Rp")), body, this,
        QStringLiteral("lineSubtotal"));
    subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(subtotal, 2);
    auto *remove = new FFIconButton(
        QStringLiteral("deleteLineButton"),
        FFIcon { 0xF1F8, FaStyle::Solid, 20, FixedColors::errorRed },
        [this] { return deleteLine(); }, FFIconButtonStyle {}, this);
    remove->setToolTip(QStringLiteral("Hapus"));
    row->addWidget(remove);
    column->addLayout(row);
    column->addWidget(thinRule(this));
}

QCoro::Task<> ListOrderItemPosWidget::deleteLine()
{
    FFAppState &state = FFAppState::instance();
    state.update(StoreArea::Sale, [&] { state.removeAtIndexFromCartItemsState(position_); });
    co_await recalculateAllGlobal();
}
