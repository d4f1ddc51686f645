#pragma once

#include "ff/widgets/ff_model.h"
#include "pages/printer_setting/printer_setting_model.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// Finds the printers, chooses the one receipts go to and prints a test page;
// beside the list, the test page as the printer lays it out.
class PrinterSettingWidget final : public QWidget {
    Q_OBJECT

public:
    explicit PrinterSettingWidget(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *topBar(QWidget *parent);
    QWidget *previewPanel(QWidget *parent);
    void showPrinters();
    void showRows();
    QWidget *printerRow(const PrintersStruct &printer, int index);

    ModelHandle<PrinterSettingModel> model_;
    QLabel *chosenName_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QVBoxLayout *rows_ = nullptr;
    std::optional<QList<PrintersStruct>> shownPrinters_;
};
