#pragma once

#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_press_action.h"

#include <QAbstractButton>

#include <optional>

// The look of a square icon button; absent colours draw nothing.
struct FFIconButtonStyle {
    qreal borderRadius = 0;
    int buttonSize = 40;
    std::optional<QColor> fillColor;
    std::optional<QColor> borderColor;
    std::optional<qreal> borderWidth;
};

// A square button showing one icon. It runs its action awaited and ignores
// presses meanwhile, like the standard button, but keeps showing its icon.
class FFIconButton final : public QAbstractButton {
    Q_OBJECT

public:
    FFIconButton(const QString &name, const FFIcon &icon, FFAction action,
        const FFIconButtonStyle &style = {}, QWidget *parent = nullptr);

    // The icon as given; it is drawn in its own colour.
    FFIcon buttonIcon() const;
    void setButtonIcon(const FFIcon &icon);
    const FFIconButtonStyle &buttonStyle() const { return style_; }
    void setButtonStyle(const FFIconButtonStyle &style);
    void setAction(FFAction action);
    bool isBusy() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void busyChanged(bool busy);
    void actionFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The icon without its colour, and the colour apart, so a new icon or a
    // new colour alone renews what is drawn.
    FFIcon effectiveIcon_;
    QColor iconColor_;
    FFIconButtonStyle style_;
    FFPressAction *press_;
};
