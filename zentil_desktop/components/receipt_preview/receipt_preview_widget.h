#pragma once

#include "printing/escpos/escpos_preview.h"

#include <QWidget>

// A receipt on screen as the 58 mm printer lays it out, drawn from the very
// bytes that would be sent: white paper, 32 columns of a fixed-width font,
// bold where the printer prints bold, and a dashed line where it cuts.
class ReceiptPreviewWidget final : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptPreviewWidget(const QByteArray &bytes = {}, QWidget *parent = nullptr);

    void setBytes(const QByteArray &bytes);
    const QList<PreviewLine> &lines() const { return lines_; }
    // The paper as plain text, one printed line per line.
    QString paperText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont paperFont(bool bold) const;
    int charWidth() const;
    int lineHeight() const;
    void paintLine(QPainter &painter, const PreviewLine &line, int top) const;
    void paintCut(QPainter &painter, int top) const;

    QList<PreviewLine> lines_;
};
