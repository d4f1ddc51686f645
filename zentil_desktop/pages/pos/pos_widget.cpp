#include "pages/pos/pos_widget.h"

#include "ff/ff_theme.h"
#include "pages/page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PosWidget::PosWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("posPage"));
    const FFTheme &theme = FFTheme::of(this);
    const PageFrame frame = buildPageFrame(this, QString(), false);

    auto *logo = new QLabel(frame.titleBar);
    logo->setObjectName(QStringLiteral("posLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo-zentil.png"))
                        .scaledToHeight(32, Qt::SmoothTransformation));
    auto *beta = new QLabel(QStringLiteral("Beta"), frame.titleBar);
    beta->setObjectName(QStringLiteral("betaLabel"));
    beta->setFont(theme.bodySmall().override(QStringLiteral("Maven Pro"), {}, {}, 600).font());
    beta->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 2px 8px;")
                            .arg(theme.info().name(), theme.secondary().name()));
    frame.titleRow->insertWidget(0, logo);
    frame.titleRow->insertWidget(1, beta, 0, Qt::AlignVCenter);
    frame.body->addStretch();
}
