/*
 * Builds the printer page and redraws it from the store. The buttons start the model's coroutines,
 * which write the printer list or the chosen name under StoreArea::Lists; the redraws object
 * follows that area and calls showPrinters. No button handler touches the rows itself. The rows
 * are rebuilt only when the stored list differs from shownPrinters_, the copy they were made from.
 */
#include "pages/printer_setting/printer_setting_widget.h"

#include "app_state.h"
#include "components/receipt_preview/receipt_preview_widget.h"
#include "ff/widgets/ff_row_keys.h"
#include "ff/widgets/ff_widget_util.h"
#include "pages/page_frame.h"
#include "pages/printer_setting/printer_setting_model.h"
#include "printing/receipt/receipt_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

PrinterSettingWidget::PrinterSettingWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<PrinterSettingModel>(this))
{
    setObjectName(QStringLiteral("printerSettingPage"));
    auto *content = new QWidget(this);
    buildPageFrame(this, QStringLiteral("Pengaturan printer"), true).body->addWidget(content, 1);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(16);
    body->addWidget(topBar(content));
    auto *sides = new QHBoxLayout;
    sides->setSpacing(20);
    scroll_ = new QScrollArea(content);
    scroll_->setObjectName(QStringLiteral("printerList"));
    // The scroll area takes no focus of its own, so the keyboard goes to the buttons in the rows.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    auto *list = new QWidget(scroll_);
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    scroll_->setWidget(list);
    sides->addWidget(scroll_, 1);
    sides->addWidget(previewPanel(content));
    body->addLayout(sides, 1);
    auto *redraws = new FFRedraws(this, [this](FFRedraws::Parts) { showPrinters(); });
    redraws->follow(StoreArea::Lists);
    // Comes last because showPrinters writes to chosenName_ and rows_, which must exist by then.
    redraws->redrawNow();
}

QWidget *PrinterSettingWidget::topBar(QWidget *parent)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    const QPointer<QWidget> page(this);
    row->addWidget(new FFButtonWidget(
        QStringLiteral("scanPrinterButton"), QStringLiteral("Scan Printer"),
        [this, page] { return model_->scanPrinters(page); },
        roundedButton(theme, theme.primary(), theme.info(), 40), std::nullopt, bar));
    row->addWidget(new FFButtonWidget(
        QStringLiteral("testPrintButton"), QStringLiteral("Test Print"),
        [this, page] { return model_->printTestPage(page); },
        roundedButton(theme, theme.secondary(), theme.info(), 40), std::nullopt, bar));
    chosenName_ = styledLabel(QString(),
        theme.titleMedium().override(theme.titleMedium().family, theme.primaryText(), {}, 700), bar,
        QStringLiteral("printerSetName"));
    chosenName_->setAlignment(Qt::AlignCenter);
    row->addWidget(chosenName_, 1);
    return bar;
}

QWidget *PrinterSettingWidget::previewPanel(QWidget *parent)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *panel = new QWidget(parent);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(styledLabel(QStringLiteral("Contoh test print"), theme.labelMedium(), panel));
    auto *preview = new ReceiptPreviewWidget(testPageBytes(), panel);
    preview->setObjectName(QStringLiteral("testPagePreview"));
    column->addWidget(preview);
    column->addStretch();
    return panel;
}

// Before the first call shownPrinters_ holds no value, which is unequal even to an empty list, so
// the first redraw goes through showRows too. Choosing a printer changes just the name and leaves
// the rows standing.
void PrinterSettingWidget::showPrinters()
{
    chosenName_->setText(FFAppState::instance().printerSetName());
    // Rows are made again only for another list: a "Set printer" still
    // running keeps its button and the keyboard.
    if (shownPrinters_ != FFAppState::instance().printerLists())
        showRows();
}

void PrinterSettingWidget::showRows()
{
    shownPrinters_ = FFAppState::instance().printerLists();
    // The loop ends when takeAt returns null. A layout item does not own its widget, so the two
    // are deleted separately; the closing stretch has no widget. deleteLater waits for the event
    // loop, so a row is not destroyed under an event it is still handling.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QList<PrintersStruct> &printers = *shownPrinters_;
    QList<QWidget *> buttons;
    for (int i = 0; i < printers.size(); ++i) {
        QWidget *row = printerRow(printers[i], i);
        rows_->addWidget(row);
        // findChild returns the first button it meets in the row, which is right while "Set
        // printer" is the only one there.
        buttons << row->findChild<FFButtonWidget *>();
    }
    // Keeps a short list at the top instead of spreading its rows over the full height.
    rows_->addStretch();
    if (!buttons.isEmpty())
        new FFRowKeys(buttons, scroll_, buttons.first()->parentWidget());
}

// The index only numbers the object names, as in "printerRow0" and "setPrinterButton0". It is a
// position in the list, so after another scan the same number can mean a different printer.
QWidget *PrinterSettingWidget::printerRow(const PrintersStruct &printer, int index)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *row = new QWidget(rows_->parentWidget());
    row->setObjectName(QStringLiteral("printerRow%1").arg(index));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 0);
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    for (const QString &text : { printer.name(), printer.productId(), printer.vendorId() }) {
        QLabel *cell = styledLabel(text, theme.bodyMedium(), row);
        cell->setWordWrap(true);
        line->addWidget(cell, 1);
    }
    // The printer is captured by value: the parameter refers into shownPrinters_, which the next
    // showRows overwrites, while the click comes later.
    auto *choose = new FFButtonWidget(
        QStringLiteral("setPrinterButton%1").arg(index), QStringLiteral("Set printer"),
        [this, page = QPointer<QWidget>(this), printer] {
            return model_->choosePrinter(page, printer);
        },
        roundedButton(theme, theme.primary(), theme.info(), 36), std::nullopt, row);
    // The button sits in a layout of its own so that this column gets the same stretch as the
    // three text cells, a quarter each, while the button keeps its natural width at the left.
    auto *cell = new QHBoxLayout;
    cell->addWidget(choose, 0, Qt::AlignLeft);
    line->addLayout(cell, 1);
    column->addLayout(line);
    column->addSpacing(8);
    column->addWidget(thinRule(row));
    return row;
}

void PrinterSettingWidget::mousePressEvent(QMouseEvent *event)
{
    // A tap on the page leaves any field.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
