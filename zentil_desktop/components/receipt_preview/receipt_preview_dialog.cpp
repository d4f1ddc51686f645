/*
 * Opens a modal-style window with a receipt drawn as paper, or with a short explanation when the
 * order does not make one. The order is first built into printer bytes by buildReceipt(), and
 * ReceiptPreviewWidget draws those same bytes. The task then waits on showFFDialog(), which the
 * close button ends through closeRequested().
 */
#include "components/receipt_preview/receipt_preview_dialog.h"

#include "components/receipt_preview/receipt_preview_widget.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_widget_util.h"
#include "printing/receipt/receipt_layout.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QSize kPreviewSize(400, 600);

// The paper when the order makes a receipt, else why it does not.
QWidget *receiptOrReason(const std::optional<Json> &order, QWidget *parent)
{
    // A missing order is passed on as null, so both "no order" and "incomplete order" are settled
    // by the outcome below.
    const ReceiptBuild receipt = buildReceipt(order ? &*order : nullptr);
    if (receipt.outcome == ReceiptBuild::Outcome::Ready) {
        auto *scroll = new QScrollArea(parent);
        scroll->setObjectName(QStringLiteral("receiptPreviewScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setAlignment(Qt::AlignHCenter);
        // The scroll area is not set to resize its widget, so the paper keeps the size of its
        // sizeHint() and a long receipt scrolls instead of being squeezed.
        scroll->setWidget(new ReceiptPreviewWidget(receipt.bytes, scroll));
        return scroll;
    }
    auto *reason
        = styledLabel(QStringLiteral("Nota tidak bisa ditampilkan: data nota tidak lengkap"),
            FFTheme::of(parent).bodyMedium(), parent, QStringLiteral("receiptPreviewUnavailable"));
    reason->setWordWrap(true);
    return reason;
}

} // namespace

QCoro::Task<> showReceiptPreview(QWidget *context, std::optional<Json> order)
{
    auto *content = new FFDialogContent;
    content->setObjectName(QStringLiteral("receiptPreviewDialog"));
    const FFTheme &theme = FFTheme::of(context);
    fillBackground(content, theme.secondaryBackground());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(styledLabel(QStringLiteral("Pratinjau nota"),
        theme.titleMedium().override(theme.titleMedium().family, theme.primaryText()), content));
    // Stretch 1 gives the receipt all the spare height and keeps the title and button at their own
    // size.
    column->addWidget(receiptOrReason(order, content), 1);
    auto *close = new FFButtonWidget(
        QStringLiteral("closeReceiptPreviewButton"), QStringLiteral("Tutup"),
        [content]() -> QCoro::Task<> {
            // Nothing is awaited here; the co_return is what makes the lambda a coroutine, as its
            // task return type needs.
            Q_EMIT content->closeRequested();
            co_return;
        },
        roundedButton(theme, theme.primary(), theme.info(), 40), std::nullopt, content);
    column->addWidget(close);
    close->setFocus();
    auto showing = showFFDialog(context, content, kPreviewSize);
    co_await std::move(showing);
}
