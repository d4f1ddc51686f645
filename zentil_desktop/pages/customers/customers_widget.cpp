#include "pages/customers/customers_widget.h"

#include "pages/page_frame.h"

#include <QVBoxLayout>

CustomersWidget::CustomersWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customersPage"));
    buildPageFrame(this, QStringLiteral("Pelanggan"), true).body->addStretch();
}
