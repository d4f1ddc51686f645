#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The circular busy indicator: a turning arc of a fixed size and colour.
class FFCircularProgressIndicator final : public QWidget {
    Q_OBJECT

public:
    FFCircularProgressIndicator(int size, const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor color_;
    QVariantAnimation *spin_;
};
