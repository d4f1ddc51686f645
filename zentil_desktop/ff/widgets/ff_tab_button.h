#pragma once

#include "ff/widgets/ff_tab_look.h"

#include <QAbstractButton>

// One tab of a button tab bar: a flat button that draws the look it is given.
// Reached by Tab; Enter or Space chooses it.
class FFTabButton final : public QAbstractButton {
    Q_OBJECT

public:
    FFTabButton(const QString &label, QWidget *parent);

    const TabLook &look() const { return look_; }
    void setLook(const TabLook &look);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TabLook look_;
};
