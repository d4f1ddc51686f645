/*
 * Shows the offered discounts as rows, each with a button that chooses it. The model drives the
 * display: an answer triggers a redraw, which calls showRows, and that swaps the spinner for the
 * list and rebuilds the rows only when they differ from those last drawn. A press hands the row's
 * discount to the model, which applies it and asks the dialog to close.
 */
#include "modal_dialog/modal_discount/modal_discount_widget.h"

#include "ff/widgets/ff_progress_indicator.h"
#include "ff/widgets/ff_row_keys.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

FFButtonOptions chooseOptions(const FFTheme &theme)
{
    FFButtonOptions options;
    options.textStyle = theme.titleSmall().override(QStringLiteral("Maven Pro"), theme.info(), 14);
    options.height = 36;
    options.width = 130;
    options.color = theme.primary();
    options.borderRadius = 8;
    return options;
}

} // namespace

ModalDiscountWidget::ModalDiscountWidget(QWidget *parent)
    : FFDialogContent(parent)
    , model_(createModel<ModalDiscountModel>(this))
{
    setObjectName(QStringLiteral("modalDiscount"));
    setFocusPolicy(Qt::ClickFocus);
    fillBackground(this, FFTheme::of(this).secondaryBackground());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildList(), 1);

    // The order matters: showRows uses widgets made by the two builders above, and the redraw has
    // to be hooked up before open starts the first request, or its answer could arrive with
    // nothing to draw it.
    model_->showOn(new FFRedraws(this, [this](FFRedraws::Parts) { showRows(); }));
    model_->open(this);
}

QWidget *ModalDiscountWidget::buildHeader()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("discountHeader"));
    header->setFixedHeight(56);
    fillBackground(header, theme.primary());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(styledLabel(QStringLiteral("Pilih diskon tambahan"),
        theme.titleMedium().override(QStringLiteral("Maven Pro"), theme.info()), header,
        QStringLiteral("discountTitle")));
    row->addStretch();
    lastLoadNote_ = styledLabel(QStringLiteral("Gagal memuat diskon, memakai data terakhir"),
        theme.bodyMedium().override(QStringLiteral("Maven Pro"), theme.info()), header,
        QStringLiteral("discountsFromLastLoad"));
    // The note starts hidden; showRows shows or hides it with each answer, depending on whether
    // the rows come from an earlier load.
    lastLoadNote_->hide();
    row->addWidget(lastLoadNote_);
    return header;
}

QWidget *ModalDiscountWidget::buildList()
{
    // Page 0 is the spinner and page 1 the list, and showRows switches by that index. The first
    // page added becomes the current one, so the spinner is up from the start.
    body_ = new QStackedWidget(this);
    auto *waiting = new QWidget(body_);
    auto *centre = new QVBoxLayout(waiting);
    auto *spinner = new FFCircularProgressIndicator(50, FFTheme::of(this).primary(), waiting);
    spinner->setObjectName(QStringLiteral("discountSpinner"));
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    body_->addWidget(waiting);

    auto *scroll = new QScrollArea(body_);
    scroll_ = scroll;
    scroll->setObjectName(QStringLiteral("discountList"));
    // The rows' buttons take the keyboard; Up and Down scroll to them.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Lets rowsBox_ grow with the viewport, so the rows use its full width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    rowsBox_ = new QWidget(scroll);
    rowsColumn_ = new QVBoxLayout(rowsBox_);
    rowsColumn_->setContentsMargins(20, 8, 20, 8);
    rowsColumn_->setSpacing(4);
    // The stretch must stay the last item: it holds a short list at the top, and showRows counts
    // on it when it clears and inserts rows.
    rowsColumn_->addStretch();
    scroll->setWidget(rowsBox_);
    body_->addWidget(scroll);
    return body_;
}

void ModalDiscountWidget::showRows()
{
    if (!model_->discountsResponse)
        return; // the spinner stays until the first answer
    body_->setCurrentIndex(1);
    lastLoadNote_->setVisible(model_->offered.fromLastLoad);
    // This is a copy, so it can be moved into shownRows_ at the end while the model keeps its own
    // list.
    QList<Json> rows = model_->offered.rows;
    // The same list again keeps its rows, and a button being pressed with them.
    if (shownRows_ == rows)
        return;
    // Stops at the one item that is no row, the closing stretch. With three rows count() is 4, and
    // three rounds each take the item at index 0.
    while (rowsColumn_->count() > 1) {
        // The layout hands its item over with the row: both are ours to delete.
        QLayoutItem *item = rowsColumn_->takeAt(0);
        delete item->widget();
        delete item;
    }
    QList<QWidget *> buttons;
    for (int i = 0; i < rows.size(); ++i) {
        QWidget *row = buildRow(rows[i], i);
        // Inserting at i keeps the rows in the answer's order and ahead of the stretch, which
        // moves down by one each time.
        rowsColumn_->insertWidget(i, row);
        // A row holds a single FFButtonWidget, so the first match is its choose button.
        buttons << row->findChild<FFButtonWidget *>();
    }
    // The list is moved away here, so the rows must be built before this step.
    shownRows_ = std::move(rows);
    // Up and Down, then Enter, choose a discount without the mouse.
    if (!buttons.isEmpty())
        (new FFRowKeys(buttons, scroll_, buttons.first()->parentWidget()))->focusFirstIfIdle(this);
}

QWidget *ModalDiscountWidget::buildRow(const Json &discount, int index)
{
    const FFTheme &theme = FFTheme::of(this);
    // The index makes the object names unique within the list: the third row is "discountRow2" and
    // its button "chooseDiscountButton2".
    const QString n = QString::number(index);
    auto *row = new QWidget(rowsBox_);
    row->setObjectName(QStringLiteral("discountRow") + n);
    row->setFixedHeight(48);
    auto *columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    const TextStyle text = theme.bodyMedium();
    // The three texts share the width beside the fixed 130 of the button as 3:2:2, so 700 would
    // split into 300, 200 and 200. The same shares in each row keep the columns aligned as long as
    // the texts fit.
    columns->addWidget(
        styledLabel(discountText(discount, "name"), text, row, QStringLiteral("discountName") + n),
        3);
    columns->addWidget(styledLabel(discountText(discount, "amount"), text, row,
                           QStringLiteral("discountAmount") + n),
        2);
    columns->addWidget(
        styledLabel(discountText(discount, "type"), text, row, QStringLiteral("discountType") + n),
        2);
    // The discount is captured by value, so a press still refers to the row as shown, even when a
    // newer answer has replaced the model's list.
    auto *choose = new FFButtonWidget(
        QStringLiteral("chooseDiscountButton") + n, QStringLiteral("Pilih diskon"),
        [this, discount] {
            const QPointer<FFDialogContent> dialog(this);
            return model_->chooseDiscount(dialog, discount);
        },
        chooseOptions(theme), std::nullopt, row);
    columns->addWidget(choose);
    return row;
}

void ModalDiscountWidget::mousePressEvent(QMouseEvent *event)
{
    // The dialog takes the focus itself, so after a click beside the buttons no row button holds
    // it.
    setFocus(Qt::MouseFocusReason);
    FFDialogContent::mousePressEvent(event);
}
