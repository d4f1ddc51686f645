#include "components/list_order_item_pos/list_order_item_pos_widget.h"

#include "actions/actions.h"
#include "app_state.h"
#include "ff/ff_icon_button.h"
#include "ff/ff_icons.h"
#include "ff/ff_theme.h"
#include "ff/ff_util.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel *cell(const QString &text, const TextStyle &style, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

} // namespace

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
    row->addWidget(cell(line.sku(), body, QStringLiteral("lineSku"), this), 2);
    row->addWidget(cell(line.product().name(),
                       body.override(QStringLiteral("Maven Pro"), {}, {}, 500),
                       QStringLiteral("lineProduct"), this),
        3);
    row->addWidget(cell(line.variant().name(), body, QStringLiteral("lineVariant"), this), 2);
    row->addWidget(cell(formatNumber(line.price(), QStringLiteral("Rp")), body, QStringLiteral("linePrice"), this), 2);
    row->addWidget(cell(QString::number(line.qty()), body, QStringLiteral("lineQty"), this), 1);
    auto *subtotal = cell(formatNumber(line.subtotal(), QStringLiteral("Rp")), body, QStringLiteral("lineSubtotal"), this);
    subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(subtotal, 2);
    auto *remove = new FFIconButton(QStringLiteral("deleteLineButton"),
        FFIcon { 0xF1F8, FaStyle::Solid, 20, FixedColors::errorRed },
        [this] { return deleteLine(); }, FFIconButtonStyle {}, this);
    remove->setToolTip(QStringLiteral("Hapus"));
    row->addWidget(remove);
    column->addLayout(row);
    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(FixedColors::rowRule.name()));
    column->addWidget(rule);
}

QCoro::Task<> ListOrderItemPosWidget::deleteLine()
{
    FFAppState::instance().removeAtIndexFromCartItemsState(position_);
    // The parent rebuilds its rows, this one included: keep nothing of `this`.
    ListOrderItemPosModel *model = model_.get();
    model->updatePage([] {});
    co_await recalculateAllGlobal();
}
