#include "pages/page_frame.h"

#include "ff/ff_theme.h"
#include "ff/nav/nav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

QWidget *buildTitleBar(QWidget *page, const QString &title, bool backArrow)
{
    const FFTheme &theme = FFTheme::of(page);
    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, theme.primary());
    bar->setPalette(palette);
    bar->setFixedHeight(56);

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    if (backArrow) {
        auto *back = new QToolButton(bar);
        back->setObjectName(QStringLiteral("backButton"));
        back->setAutoRaise(true);
        back->setIcon(page->style()->standardIcon(QStyle::SP_ArrowBack));
        back->setToolTip(QStringLiteral("Kembali"));
        QObject::connect(back, &QToolButton::clicked, page, [page] {
            if (FFRouter *router = FFRouter::of(page))
                router->pop();
        });
        row->addWidget(back);
    }
    auto *label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("pageTitle"));
    const TextStyle style = theme.titleMedium();
    label->setFont(style.font());
    label->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name()));
    row->addWidget(label);
    row->addStretch();
    return bar;
}

} // namespace

QVBoxLayout *buildPageFrame(QWidget *page, const QString &title, bool backArrow)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar(page, title, backArrow));
    return layout;
}
