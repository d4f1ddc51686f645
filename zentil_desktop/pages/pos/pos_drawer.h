#pragma once

#include "ff/widgets/ff_dialog.h"

class PosWidget;

// The side drawer: the company's name and the cashier's first name, once the
// screen's model has the answer to its products request.
class PosDrawer final : public FFDialogContent {
    Q_OBJECT

public:
    explicit PosDrawer(PosWidget *pos, QWidget *parent = nullptr);

private:
    void showHeader();
};
