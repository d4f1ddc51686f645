#include "pages/inventory/inventory_widget.h"

#include "pages/page_frame.h"

#include <QVBoxLayout>

InventoryWidget::InventoryWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("inventoryPage"));
    buildPageFrame(this, QStringLiteral("Inventori"), true).body->addStretch();
}
