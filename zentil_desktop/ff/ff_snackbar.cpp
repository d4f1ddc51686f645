/*
 * Shows a message as a label that is a child of the window, stacked above its siblings, and lets a
 * timer remove it.
 */
#include "ff/ff_snackbar.h"

#include <QLabel>
#include <QTimer>

void showSnackBar(QWidget *context, const QString &text, int durationMs, std::optional<SnackBarLook> look)
{
    if (!context)
        return;
    QWidget *window = context->window();
    // Deleted at once, which also drops the old bar's pending timer, as that bar was its context
    // object.
    delete window->findChild<QLabel *>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly);
    const FFTheme &theme = FFTheme::of(window);
    if (!look)
        look = SnackBarLook { theme.secondary(), theme.info(), theme.bodyMedium() };
    auto *bar = new QLabel(text, window);
    bar->setObjectName(QStringLiteral("snackBar"));
    bar->setFont(look->style.font());
    bar->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 14px 24px;")
                           .arg(look->background.name(), look->text.name()));
    // The bottom position needs the final height, so width and adjustSize come before the move.
    bar->setFixedWidth(window->width());
    bar->adjustSize();
    bar->move(0, window->height() - bar->height());
    bar->show();
    bar->raise();
    QTimer::singleShot(durationMs, bar, &QObject::deleteLater);
}
