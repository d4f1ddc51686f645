/*
 * Builds the checkout success dialog once, in its constructor: a fixed-width column of fact boxes
 * on the left, and a panel with the title, an optional unsent note and a grid of buttons on the
 * right. The order is set at construction and the labels are not refreshed afterwards. Button
 * presses start coroutines: printing goes through the model and reports a failure on the window,
 * while "Kembali ke POS" emits closeRequested, which lets the wait in showCheckoutSuccess end.
 */
#include "modal_dialog/modal_checkout_success/modal_checkout_success_widget.h"

#include "components/receipt_preview/receipt_preview_dialog.h"
#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_log.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kMaven = QStringLiteral("Maven Pro");
constexpr int kFactsWidth = 400;

// "$.user.first_name" -> "value_user_first_name".
QString valueName(const char *path)
{
    // Dropping two characters relies on the leading "$."; a path without it would lose the start
    // of its first key. Dots and underscores fall together, so "$.a.b" and "$.a_b" would both give
    // "value_a_b".
    return QStringLiteral("value_")
        + QString::fromLatin1(path).mid(2).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// White buttons on the success panel, labelled in a darker shade of it.
FFButtonOptions panelButton(const FFTheme &theme)
{
    // darker(130) divides the colour's brightness by 1.3, so the label's shade follows the theme's
    // success colour.
    return roundedButton(theme, theme.info(), theme.success().darker(130), 44, 15);
}

QCoro::Task<> logPressed()
{
    qCDebug(lcUi) << "Button pressed ...";
    co_return;
}

// Prints, and tells the cashier in a bar when the printer said why not.
QCoro::Task<> printReceipt(QPointer<ModalCheckoutSuccessWidget> dialog, std::optional<Json> order)
{
    // The window is taken before the wait because the cashier may close the dialog while the
    // printer works. The bar can then still appear, and the QPointer turns null if the window has
    // gone too. The dialog is not used after the wait.
    const QPointer<QWidget> window = dialog->window();
    auto printing = dialog->model().printReceipt(std::move(order));
    const PrintReport report = co_await std::move(printing);
    if (report.failure && window)
        showSnackBar(window, *report.failure, 4000);
}

} // namespace

ModalCheckoutSuccessWidget::ModalCheckoutSuccessWidget(
    std::optional<Json> order, std::optional<QString> unsentNote, QWidget *parent)
    : FFDialogContent(parent)
    , model_(createModel<ModalCheckoutSuccessModel>(this))
    , order_(std::move(order))
    , unsentNote_(std::move(unsentNote))
{
    setObjectName(QStringLiteral("checkoutSuccess"));
    setFocusPolicy(Qt::NoFocus);
    fillBackground(this, FFTheme::of(this).secondaryBackground());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildFacts());
    // Stretch 1 gives the panel the width the facts leave: at kSize's 900 that is 900 - 400 = 500.
    row->addWidget(buildPanel(), 1);
}

QWidget *ModalCheckoutSuccessWidget::buildFacts()
{
    auto *facts = new QWidget(this);
    facts->setObjectName(QStringLiteral("orderFacts"));
    facts->setFixedWidth(kFactsWidth);
    auto *column = new QVBoxLayout(facts);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    const QList<QList<OrderFact>> &boxes = checkoutSuccessBoxes();
    for (int box = 0; box < boxes.size(); ++box)
        column->addWidget(buildBox(boxes[box], box));
    column->addStretch();
    return facts;
}

QWidget *ModalCheckoutSuccessWidget::buildBox(const QList<OrderFact> &facts, int box)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("factsBox%1").arg(box));
    // Has Qt paint the background from the stylesheet, which a bare QWidget may otherwise leave
    // unpainted.
    frame->setAttribute(Qt::WA_StyledBackground);
    // The selector repeats the object name set above, "#factsBox1" for box 1, so the background
    // and rounded corners stay on the frame and are not inherited by the labels in it. Change the
    // two names together.
    frame->setStyleSheet(QStringLiteral("#factsBox%1 { background: %2; border-radius: 8px; }")
                             .arg(box)
                             .arg(theme.primaryBackground().name()));
    auto *rows = new QVBoxLayout(frame);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(2);
    const TextStyle label = theme.bodyMedium().override(kMaven, {}, {}, 700);
    const TextStyle value = theme.bodyMedium();
    for (const OrderFact &fact : facts) {
        auto *line = new QHBoxLayout;
        line->addWidget(styledLabel(QString::fromUtf8(fact.label), label, frame));
        // The stretch takes the spare width, which keeps the label at the left edge and the value
        // at the right.
        line->addStretch();
        // Plain text: a value from the back office is never read as markup.
        QLabel *shown
            = styledLabel(orderFactText(order_, fact.path), value, frame, valueName(fact.path));
        shown->setTextFormat(Qt::PlainText);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(shown);
        rows->addLayout(line);
    }
    return frame;
}

QWidget *ModalCheckoutSuccessWidget::buildPanel()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("successPanel"));
    fillBackground(panel, theme.success());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    // This stretch and the one at the end share the spare height, so the content stays centred
    // with or without the unsent note.
    column->addStretch();
    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("successIcon"));
    // The icon is rendered at the screen's pixel ratio to stay sharp on a scaled display; the
    // ratio is read once, while the panel is built.
    icon->setPixmap(FFIcon::of(fa::circleCheck, 48, theme.tertiary()).pixmap(devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = styledLabel(QStringLiteral("Transaksi berhasil"),
        theme.headlineSmall().override(kMaven, theme.info(), {}, 700), panel,
        QStringLiteral("successTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // The mark and its note come as a pair: without a note neither label is created.
    if (unsentNote_) {
        auto *mark = styledLabel(QStringLiteral("Belum terkirim"),
            theme.titleMedium().override(kMaven, theme.info(), {}, 700), panel,
            QStringLiteral("unsentMark"));
        mark->setAlignment(Qt::AlignCenter);
        column->addWidget(mark);
        auto *note = styledLabel(*unsentNote_, theme.bodyMedium().override(kMaven, theme.info()),
            panel, QStringLiteral("unsentNote"));
        note->setAlignment(Qt::AlignCenter);
        note->setTextFormat(Qt::PlainText); // a refusal's reason comes from the back office
        note->setWordWrap(true);
        column->addWidget(note);
    }
    column->addSpacing(8);

    // The grid has no parent until addLayout below, so the buttons are given the panel as their
    // parent explicitly.
    actions_ = new QGridLayout;
    actions_->setSpacing(20);
    const FFButtonOptions options = panelButton(theme);
    // This helper refers to the locals above by reference and is for use inside this function
    // only. The actions it moves into the buttons run later, so they must capture no local by
    // reference.
    const auto add = [&](const char *name, const char *text, FFAction action, int row, int col) {
        auto *button = new FFButtonWidget(QString::fromLatin1(name), QString::fromUtf8(text),
            std::move(action), options, std::nullopt, panel);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        actions_->addWidget(button, row, col);
    };
    // Each press copies order_ into the print task, so the receipt can be printed again and a
    // running print does not depend on the dialog's member.
    add(
        "printReceiptButton", "Cetak Nota",
        [this] { return printReceipt(QPointer<ModalCheckoutSuccessWidget>(this), order_); }, 0, 0);
    add(
        "printOrderButton", "Cetak Order", [] { return logPressed(); }, 0, 1);
    // The button only asks for the close; the code that shows the dialog carries it out.
    add(
        "backToPosButton", "Kembali ke POS",
        [this]() -> QCoro::Task<> {
            Q_EMIT closeRequested();
            co_return;
        },
        1, 0);
    add(
        "transactionDetailButton", "Detail Transaksi", [] { return logPressed(); }, 1, 1);
    // The receipt on screen, for a shop without a printer or out of paper.
    add(
        "previewReceiptButton", "Lihat Nota", [this] { return showReceiptPreview(this, order_); },
        2, 0);
    // From here the column owns the grid, and actions_ is a borrowed pointer that lasts as long as
    // the panel.
    column->addLayout(actions_);
    column->addStretch();
    return panel;
}

QCoro::Task<> showCheckoutSuccess(
    QWidget *context, std::optional<Json> order, std::optional<QString> unsentNote)
{
    // The dialog is created without a parent and handed to showFFDialog. The pointer is not used
    // after the wait, when the dialog may be gone.
    auto *dialog = new ModalCheckoutSuccessWidget(std::move(order), std::move(unsentNote));
    auto showing = showFFDialog(context, dialog, ModalCheckoutSuccessWidget::kSize, false);
    co_await std::move(showing);
}
