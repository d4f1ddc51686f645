/*
 * Shows one message label at a time at the bottom of a window. The shorter overloads choose
 * colours from the theme and end in the one taking a SnackBarLook, which removes the old bar,
 * builds the new one and times its deletion. No pointer to the bar is kept: its object name is how
 * hideSnackBar() finds it.
 */
#include "ff/widgets/ff_snackbar.h"

#include "ff/widgets/ff_theme.h"

#include <QLabel>
#include <QTimer>

void showSnackBar(QWidget *context, const QString &text, int durationMs)
{
    if (!context)
        return;
    const FFTheme &theme = FFTheme::of(context->window());
    TextStyle body = theme.bodyMedium();
    body.color = theme.info();
    showSnackBar(context, text, durationMs, { theme.secondary(), body });
}

void showSnackBar(QWidget *context, const QString &text, int durationMs, const SnackBarLook &look)
{
    if (!context)
        return;
    hideSnackBar(context);
    QWidget *window = context->window();
    auto *bar = new QLabel(text, window);
    bar->setObjectName(QStringLiteral("snackBar"));
    // The bar offers nothing to click: a click on it is one on what it covers
    // (a dialog's barrier closes the dialog).
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setFont(look.text.font());
    bar->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 14px 24px;")
                           .arg(look.background.name(), look.text.color.name()));
    bar->setFixedWidth(window->width());
    // The height depends on the font, padding and width set above, and the position below depends
    // on the height.
    bar->adjustSize();
    bar->move(0, window->height() - bar->height());
    bar->show();
    bar->raise();
    // Tied to the bar itself: if a newer message deletes it early, its timer is dropped and cannot
    // remove the newer bar.
    QTimer::singleShot(durationMs, bar, &QObject::deleteLater);
}

void showSnackBar(QWidget *context, const QString &text, const QColor &background,
    const QColor &foreground, int durationMs)
{
    if (!context)
        return;
    TextStyle body = FFTheme::of(context->window()).bodyMedium();
    body.color = foreground;
    showSnackBar(context, text, durationMs, SnackBarLook { background, body });
}

void showSuccessSnackBar(QWidget *context, const QString &text)
{
    if (!context)
        return;
    const FFTheme &theme = FFTheme::of(context->window());
    showSnackBar(context, text, theme.success(), theme.tertiary());
}

void showFailureSnackBar(QWidget *context, const QString &text)
{
    if (!context)
        return;
    const FFTheme &theme = FFTheme::of(context->window());
    showSnackBar(context, text, theme.error(), theme.info());
}

// Needs a non-null context. With no bar showing, the delete gets null and does nothing.
void hideSnackBar(QWidget *context)
{
    // Direct children only, so a bar inside a dialog window below this one is left alone.
    delete context->window()->findChild<QLabel *>(
        QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly);
}
