#include "modal_dialog/modal_payment/modal_payment_widget.h"

#include "ff/ff_widget_util.h"
#include "ff/ff_theme.h"
#include "ff/ff_widgets.h"

#include <QLabel>
#include <QVBoxLayout>

ModalPaymentWidget::ModalPaymentWidget(QWidget *parent)
    : FFDialogContent(parent)
{
    setObjectName(QStringLiteral("paymentDialog"));
    const FFTheme &theme = FFTheme::of(this);
    fillBackground(this, theme.secondaryBackground());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    auto *title = new QLabel(QStringLiteral("Pembayaran"), this);
    title->setObjectName(QStringLiteral("paymentTitle"));
    title->setFont(theme.headlineSmall().font());
    column->addWidget(title);
    column->addStretch();
    FFButtonOptions options;
    options.textStyle = theme.titleSmall();
    options.height = 44;
    options.labelInset = QMargins(24, 0, 24, 0);
    options.color = theme.secondaryText();
    options.borderRadius = 8;
    column->addWidget(new FFButtonWidget(QStringLiteral("paymentCloseButton"), QStringLiteral("Tutup"),
                          [this]() -> QCoro::Task<> {
                              Q_EMIT closeRequested();
                              co_return;
                          },
                          options, std::nullopt, this),
        0, Qt::AlignRight);
}
