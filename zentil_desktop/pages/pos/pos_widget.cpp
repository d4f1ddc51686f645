#include "pages/pos/pos_widget.h"

#include "pages/page_frame.h"

#include <QVBoxLayout>

PosWidget::PosWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("posPage"));
    QVBoxLayout *body = buildPageFrame(this, QStringLiteral("Zentil"), false);
    body->addStretch();
}
