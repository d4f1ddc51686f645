#pragma once

#include "ff/ff_dialog.h"

// The payment dialog's frame: the payment itself is built on top of it.
class ModalPaymentWidget final : public FFDialogContent {
    Q_OBJECT

public:
    explicit ModalPaymentWidget(QWidget *parent = nullptr);
};
