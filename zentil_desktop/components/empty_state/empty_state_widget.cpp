/*
 * Builds a fixed placeholder, a trash icon over one line of text, entirely in the constructor;
 * nothing in it changes afterwards. Qt's parent ownership frees the labels and the layout with the
 * widget.
 */
#include "components/empty_state/empty_state_widget.h"

#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_theme.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyStateWidget::EmptyStateWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<EmptyStateModel>(this))
{
    setObjectName(QStringLiteral("emptyState"));
    const FFTheme &theme = FFTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 30, 0, 30);
    column->setSpacing(10);
    auto *icon = new QLabel(this);
    // U+F1F8, the solid trash glyph.
    icon->setPixmap(
        FFIcon { 0xF1F8, FaStyle::Solid, 32, theme.error() }.pixmap(devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(QStringLiteral("Tidak ada data ditemukan"), this);
    text->setObjectName(QStringLiteral("emptyStateText"));
    const TextStyle style = theme.labelMedium().override(QStringLiteral("Maven Pro"));
    text->setFont(style.font());
    // A QFont carries no colour, so the style's colour is set separately. name() gives it as
    // #RRGGBB, without alpha.
    text->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name()));
    text->setAlignment(Qt::AlignCenter);
    // Equal stretch above and below keeps the icon and text centred vertically.
    column->addStretch();
    column->addWidget(icon);
    column->addWidget(text);
    column->addStretch();
}
