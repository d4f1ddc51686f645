#include "pages/transactions/transactions_widget.h"

#include "pages/page_frame.h"

#include <QVBoxLayout>

TransactionsWidget::TransactionsWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transactionsPage"));
    buildPageFrame(this, QStringLiteral("Transaksi"), true).body->addStretch();
}
