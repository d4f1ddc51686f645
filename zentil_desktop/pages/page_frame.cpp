/*
 * Lays out a page as a fixed-height bar above an open column, then returns the bar, its row and
 * the column for the caller to fill. It installs the page's own layout, so it must run once, on a
 * page that has none yet. Qt parentage owns the widgets; the returned pointers own nothing.
 */
#include "pages/page_frame.h"

#include "ff/widgets/ff_icon_button.h"
#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/nav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

// The pointer is taken by value, so the task holds its own guarded copy.
QCoro::Task<> popBack(QPointer<QWidget> page)
{
    if (FFRouter *router = page ? FFRouter::of(page) : nullptr)
        router->pop();
    co_return;
}

QWidget *backButton(QWidget *page, QWidget *bar)
{
    const FFTheme &theme = FFTheme::of(page);
    auto *back = new FFIconButton(
        QStringLiteral("backButton"), FFIcon::of(fa::arrowLeft, 22, theme.info()),
        [page = QPointer<QWidget>(page)] { return popBack(page); }, FFIconButtonStyle {}, bar);
    back->setToolTip(QStringLiteral("Kembali"));
    return back;
}

} // namespace

PageFrame buildPageFrame(QWidget *page, const QString &title, bool backArrow)
{
    const FFTheme &theme = FFTheme::of(page);
    fillBackground(page, theme.primaryBackground());
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("titleBar"));
    fillBackground(bar, theme.primary());
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);
    if (backArrow)
        row->addWidget(backButton(page, bar));
    // An empty title adds no label, leaving the row free for the page's own widgets.
    if (!title.isEmpty()) {
        row->addWidget(styledLabel(title, theme.titleMedium(), bar, QStringLiteral("pageTitle")));
    }
    // Widgets appended to the row later land after this stretch, at the right; to sit at the left
    // they must be inserted by index.
    row->addStretch();
    layout->addWidget(bar);
    return { bar, row, layout };
}
