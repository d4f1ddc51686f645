/*
 * Lays out one order as a header with buttons, a column of facts and a scrolling column of item
 * lines. The constructor builds the labels empty, and showOrder() then fills them from the app
 * state, at once and again after each change of the stored records or redraw of the model. The
 * button actions go to the model, whose answers come back through those same redraws. The cancel
 * button is the exception to drawing from the app state: it follows the model's last answer.
 */
#include "modal_dialog/modal_order_detail/modal_order_detail_widget.h"

#include "app_state.h"
#include "components/receipt_preview/receipt_preview_dialog.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMaven = QStringLiteral("Maven Pro");

QLabel *plainLabel(
    const QString &text, const TextStyle &style, QWidget *parent, const QString &name)
{
    // Plain text: a value from the back office is never read as markup.
    QLabel *label = styledLabel(text, style, parent, name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ModalOrderDetailWidget::ModalOrderDetailWidget(QString orderId, QWidget *parent)
    : FFDialogContent(parent)
    , model_(createModel<ModalOrderDetailModel>(this))
{
    setObjectName(QStringLiteral("orderDetail"));
    model_->orderId = std::move(orderId);
    fillBackground(this, FFTheme::of(this).secondaryBackground());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    column->addWidget(buildHeader());
    column->addWidget(thinRule(this, FFTheme::of(this).secondaryText()));
    auto *body = new QHBoxLayout;
    body->setSpacing(32);
    body->addWidget(buildFacts(), 1);
    body->addWidget(buildLines(), 1);
    column->addLayout(body, 1);
    // One redraw path serves both sources: changes in the Records area of the store and the
    // model's own redraw() calls.
    auto *redraws = new FFRedraws(this, [this](FFRedraws::Parts) { showOrder(); });
    redraws->follow(StoreArea::Records);
    model_->showOn(redraws);
    // Must come after the build calls above, since showOrder() uses the labels, the lines layout
    // and the cancel button they create.
    redraws->redrawNow();
    // The order is asked for once, after the first frame.
    QTimer::singleShot(0, this, [this] { model_->loadOrder(QPointer<FFDialogContent>(this)); });
}

QWidget *ModalOrderDetailWidget::buildHeader()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    orderNumber_ = plainLabel(QString(), theme.bodyMedium().override(kMaven, {}, 16, 700), header,
        QStringLiteral("orderNumber"));
    // The stretch gives the number all spare width, which pushes the buttons to the right edge.
    row->addWidget(orderNumber_, 1);

    // The receipt on screen, drawn as in the success dialog.
    FFButtonOptions preview = roundedButton(theme, theme.info(), theme.success().darker(130), 40);
    preview.borderSide = FFBorderSide { theme.success().darker(130), 1 };
    // The order is read from the model at the press, not when the button is built, so the preview
    // uses the latest answer.
    row->addWidget(new FFButtonWidget(
        QStringLiteral("previewReceiptButton"), QStringLiteral("Lihat Nota"),
        [this] { return showReceiptPreview(this, model_->loadedOrder()); }, preview, std::nullopt,
        header));
    row->addWidget(new FFButtonWidget(
        QStringLiteral("printReceiptButton"), QStringLiteral("Print Nota"),
        [this] { return model_->printReceipt(QPointer<FFDialogContent>(this)); },
        roundedButton(theme, theme.primary(), Qt::white, 40), std::nullopt, header));
    cancelButton_ = new FFButtonWidget(
        QStringLiteral("cancelOrderButton"), QStringLiteral("Batalkan"),
        [this] { return model_->cancelOrder(QPointer<FFDialogContent>(this)); },
        roundedButton(theme, theme.error(), Qt::white, 40), std::nullopt, header);
    row->addWidget(cancelButton_);
    return header;
}

QWidget *ModalOrderDetailWidget::buildFacts()
{
    auto *facts = new QWidget(this);
    facts->setObjectName(QStringLiteral("orderFacts"));
    auto *column = new QVBoxLayout(facts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(40);
    // The order in the store serves here only for its names and labels; the values are left out
    // and set by showOrder().
    for (const QList<OrderDetailFact> &group :
        orderDetailFacts(FFAppState::instance().orderDetail()))
        column->addWidget(buildGroup(group, facts));
    column->addStretch();
    return facts;
}

QWidget *ModalOrderDetailWidget::buildGroup(const QList<OrderDetailFact> &facts, QWidget *parent)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *group = new QWidget(parent);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    // The value column takes the spare width, so long values wrap there while the labels keep
    // their natural width.
    grid->setColumnStretch(1, 1);
    const TextStyle label = theme.bodyMedium().override(kMaven, {}, {}, 600);
    for (int i = 0; i < facts.size(); ++i) {
        grid->addWidget(styledLabel(facts[i].label, label, group), i, 0);
        QLabel *value = plainLabel(QString(), theme.bodyMedium(), group, facts[i].name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        // showOrder() finds the label by this key and uses it without a null check, so each fact
        // it draws must have been entered here.
        values_.insert(facts[i].name, value);
        grid->addWidget(value, i, 1);
    }
    return group;
}

QWidget *ModalOrderDetailWidget::buildLines()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("orderLines"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the width of the scroll area, so long product names wrap instead of
    // making it scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *list = new QWidget(scroll);
    lines_ = new QVBoxLayout(list);
    lines_->setContentsMargins(0, 0, 8, 0);
    lines_->setSpacing(12);
    scroll->setWidget(list);
    return scroll;
}

QWidget *ModalOrderDetailWidget::buildLine(const OrderDetailLine &line, int index, QWidget *parent)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *box = new QWidget(parent);
    // The index makes each box unique ("orderLine0", "orderLine1"); the labels inside carry the
    // same names in every line, so they are to be looked up within their box.
    box->setObjectName(QStringLiteral("orderLine%1").arg(index));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    QLabel *product = plainLabel(line.product, theme.bodyMedium().override(kMaven, {}, {}, 600),
        box, QStringLiteral("lineProduct"));
    product->setWordWrap(true);
    top->addWidget(product, 1);
    top->addWidget(
        plainLabel(line.subtotal, theme.bodyMedium(), box, QStringLiteral("lineSubtotal")));
    column->addLayout(top);
    column->addWidget(
        plainLabel(line.variant, theme.bodySmall(), box, QStringLiteral("lineVariant")));
    column->addWidget(
        plainLabel(line.priceTimesQty, theme.bodySmall(), box, QStringLiteral("linePrice")));
    return box;
}

// Copies the stored order into the existing widgets. The texts are set on each redraw, but the
// item lines are rebuilt only when they differ from those shown, which spares needless rebuilding
// of the list.
void ModalOrderDetailWidget::showOrder()
{
    const OrderDetailStruct &order = FFAppState::instance().orderDetail();
    orderNumber_->setText(order.orderNumber());
    for (const QList<OrderDetailFact> &group : orderDetailFacts(order)) {
        for (const OrderDetailFact &fact : group)
            values_.value(fact.name)->setText(fact.value);
    }
    const QList<OrderDetailLine> lines = orderDetailLines(order);
    // shownLines_ starts without a value, which differs even from an empty list, so the first call
    // always goes through showLines().
    if (shownLines_ != lines)
        showLines(lines);
    showCancelState();
}

void ModalOrderDetailWidget::showLines(const QList<OrderDetailLine> &lines)
{
    shownLines_ = lines;
    // takeAt() hands the layout item to the caller but does not delete its widget, so both are
    // disposed of here. The stretch at the end is an item without a widget, hence the check.
    while (QLayoutItem *item = lines_->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (int i = 0; i < lines.size(); ++i)
        lines_->addWidget(buildLine(lines[i], i, lines_->parentWidget()));
    // Takes the height left over, so a short list stays at the top. It is removed with the lines
    // on the next rebuild and must be added again.
    lines_->addStretch();
}

void ModalOrderDetailWidget::showCancelState()
{
    const CancelState state = model_->cancelState();
    // A cancelled order says so on its button, which no longer presses.
    cancelButton_->setText(state == CancelState::Cancelled ? QStringLiteral("Sudah dibatalkan")
                                                           : QStringLiteral("Batalkan"));
    // Before a successful answer the state is NotLoaded: the button reads "Batalkan" but cannot be
    // pressed.
    cancelButton_->setEnabled(state == CancelState::Cancellable);
}

QCoro::Task<> showOrderDetail(QWidget *context, QString orderId)
{
    auto *dialog = new ModalOrderDetailWidget(std::move(orderId));
    // The task is kept in a local variable and then awaited, so this coroutine ends only when the
    // dialog has closed.
    auto showing = showFFDialog(context, dialog, ModalOrderDetailWidget::kSize, true);
    co_await std::move(showing);
}
