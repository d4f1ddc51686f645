#include "pages/sign_in_look.h"

#include "ff/widgets/ff_widget_util.h"

#include <QLabel>

QLabel *buildLogoPanel(QWidget *parent)
{
    auto *half = new QLabel(parent);
    half->setObjectName(QStringLiteral("logoPanel"));
    fillBackground(half, FFTheme::of(parent).primary());
    half->setAlignment(Qt::AlignCenter);
    half->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo-zentil.png"))
                        .scaledToWidth(320, Qt::SmoothTransformation));
    half->setMinimumWidth(200);
    return half;
}

QString formFieldStyleSheet(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: white; color: %1; border: 2px solid %2;"
                          " border-radius: 8px; padding: 10px 12px; }"
                          " QLineEdit:focus { border-color: %3; }")
        .arg(QColor(0xFF14181B).name(), theme.alternate().name(), theme.primary().name());
}
