#include "pages/printer_setting/printer_setting_widget.h"

#include "pages/page_frame.h"

#include <QVBoxLayout>

PrinterSettingWidget::PrinterSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("printerSettingPage"));
    buildPageFrame(this, QStringLiteral("Pengaturan printer"), true).body->addStretch();
}
