/*
 * Paints a receipt from its printer bytes on a grid of equal character cells. setBytes() parses
 * the bytes into lines once, and the size hint, the accessible text and the painting all work from
 * those lines. Cell width and line height come from the bold face throughout, so measuring and
 * painting agree.
 */
#include "components/receipt_preview/receipt_preview_widget.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kMargin = 12;
constexpr int kColumns = EscPosGenerator::kColumns58mm;

} // namespace

ReceiptPreviewWidget::ReceiptPreviewWidget(const QByteArray &bytes, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptPreview"));
    setBytes(bytes);
}

void ReceiptPreviewWidget::setBytes(const QByteArray &bytes)
{
    lines_ = previewLines(bytes);
    // Painted characters are invisible to screen readers, so the same text is also given as the
    // description.
    setAccessibleDescription(paperText());
    // A new line count changes sizeHint(), so the layout is told as well as the painter.
    updateGeometry();
    update();
}

QString ReceiptPreviewWidget::paperText() const
{
    return previewText(lines_);
}

QFont ReceiptPreviewWidget::paperFont(bool bold) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(10);
    font.setBold(bold);
    return font;
}

int ReceiptPreviewWidget::charWidth() const
{
    // The bold face is as wide or wider: the columns are laid out by it.
    return QFontMetrics(paperFont(true)).horizontalAdvance(QLatin1Char('M'));
}

int ReceiptPreviewWidget::lineHeight() const
{
    return QFontMetrics(paperFont(true)).lineSpacing();
}

QSize ReceiptPreviewWidget::sizeHint() const
{
    // The margin counts on both sides: 10 lines of height 16 give 10 * 16 + 2 * 12 = 184.
    return { kColumns * charWidth() + 2 * kMargin,
        int(lines_.size()) * lineHeight() + 2 * kMargin };
}

void ReceiptPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0xD0, 0xD0, 0xD0));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // -1 its right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    int top = kMargin;
    for (const PreviewLine &line : lines_) {
        if (line.kind == PreviewLine::Kind::Cut)
            paintCut(painter, top);
        else
            paintLine(painter, line, top);
        top += lineHeight();
    }
}

void ReceiptPreviewWidget::paintLine(QPainter &painter, const PreviewLine &line, int top) const
{
    const int cw = charWidth();
    // One baseline from the bold face serves both faces, so mixed text stays level.
    const int baseline = top + QFontMetrics(paperFont(true)).ascent();
    // The offset counts cells, not pixels: 3 cells of width 8 start the text at 12 + 24 = 36.
    const int start = kMargin + alignmentOffset(line) * cw;
    painter.setPen(Qt::black);
    // Character by character on the grid, so bold and normal stay in columns.
    for (qsizetype i = 0; i < line.text.size(); ++i) {
        // A per-character flag wins; characters past the end of boldChars take the line's own
        // setting.
        const bool bold = i < line.boldChars.size() ? line.boldChars[i] : line.bold;
        painter.setFont(paperFont(bold));
        painter.drawText(start + int(i) * cw, baseline, QString(line.text[i]));
    }
}

void ReceiptPreviewWidget::paintCut(QPainter &painter, int top) const
{
    const int middle = top + lineHeight() / 2;
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
    painter.drawLine(0, middle, width(), middle);
    painter.setFont(paperFont(false));
    const QString label = QStringLiteral(" potong ");
    const QFontMetrics metrics(painter.font());
    const int labelWidth = metrics.horizontalAdvance(label);
    const QRect box((width() - labelWidth) / 2, top, labelWidth, lineHeight());
    // Painted over the dashed line and under the label, so the dashes do not run through the word.
    painter.fillRect(box, Qt::white);
    painter.drawText(box, Qt::AlignCenter, label);
}
