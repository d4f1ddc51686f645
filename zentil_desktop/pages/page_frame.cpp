#include "pages/page_frame.h"

#include "ff/ff_icon_button.h"
#include "ff/ff_icons.h"
#include "ff/ff_theme.h"
#include "ff/nav/nav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

void fill(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QCoro::Task<> popBack(QPointer<QWidget> page)
{
    if (FFRouter *router = page ? FFRouter::of(page) : nullptr)
        router->pop();
    co_return;
}

QWidget *backButton(QWidget *page, QWidget *bar)
{
    const FFTheme &theme = FFTheme::of(page);
    auto *back = new FFIconButton(QStringLiteral("backButton"),
        FFIcon::of(fa::arrowLeft, 22, theme.info()),
        [page = QPointer<QWidget>(page)] { return popBack(page); }, FFIconButtonStyle {}, bar);
    back->setToolTip(QStringLiteral("Kembali"));
    return back;
}

} // namespace

PageFrame buildPageFrame(QWidget *page, const QString &title, bool backArrow)
{
    const FFTheme &theme = FFTheme::of(page);
    fill(page, theme.primaryBackground());
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("titleBar"));
    fill(bar, theme.primary());
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);
    if (backArrow)
        row->addWidget(backButton(page, bar));
    if (!title.isEmpty()) {
        auto *label = new QLabel(title, bar);
        label->setObjectName(QStringLiteral("pageTitle"));
        const TextStyle style = theme.titleMedium();
        label->setFont(style.font());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style.color);
        label->setPalette(palette);
        row->addWidget(label);
    }
    row->addStretch();
    layout->addWidget(bar);
    return { bar, row, layout };
}
