/*
 * Shows the company and cashier names at once if the products reply is already stored, or else a
 * spinner until the POS page signals its arrival. Both paths end in showHeader, which reads the
 * names from the app state at that moment and does not follow later changes.
 */
#include "pages/pos/pos_drawer.h"

#include "app_state.h"
#include "ff/widgets/ff_progress_indicator.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "pages/pos/pos_widget.h"

#include <QLabel>
#include <QVBoxLayout>

PosDrawer::PosDrawer(PosWidget *pos, QWidget *parent)
    : FFDialogContent(parent)
{
    setObjectName(QStringLiteral("posDrawer"));
    const FFTheme &theme = FFTheme::of(this);
    fillBackground(this, theme.secondaryBackground());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Only the reply's presence counts: the model stores a failed one too, so failure also ends
    // the waiting.
    if (pos->model().productsResponse) {
        showHeader();
        return;
    }
    auto *spinner = new FFCircularProgressIndicator(50, theme.primary(), this);
    spinner->setObjectName(QStringLiteral("drawerLoading"));
    column->addWidget(spinner, 0, Qt::AlignCenter);
    // The drawer is the connection's context, so closing it before the reply arrives drops the
    // handler.
    connect(pos, &PosWidget::productsLoaded, this, [this, spinner] {
        // Deleting the spinner directly takes it out of the column before the header is added.
        delete spinner;
        showHeader();
    });
}

void PosDrawer::showHeader()
{
    const FFTheme &theme = FFTheme::of(this);
    const FFAppState &state = FFAppState::instance();
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("drawerHeader"));
    fillBackground(header, theme.primary());
    header->setFixedHeight(140);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 20, 20, 20);
    auto *company = new QLabel(state.company().name(), header);
    company->setObjectName(QStringLiteral("drawerCompany"));
    company->setFont(theme.titleLarge().font());
    company->setStyleSheet(QStringLiteral("color: %1;").arg(theme.info().name()));
    headerColumn->addStretch();
    headerColumn->addWidget(company);
    auto *user = new QLabel(state.authUser().firstName(), this);
    user->setObjectName(QStringLiteral("drawerUser"));
    user->setFont(theme.bodyLarge().font());
    user->setContentsMargins(20, 16, 20, 0);
    // The cast relies on the constructor having installed a QVBoxLayout before either path gets
    // here.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addWidget(header);
    column->addWidget(user);
    column->addStretch();
}
