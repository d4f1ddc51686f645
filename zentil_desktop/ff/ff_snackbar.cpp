#include "ff/ff_snackbar.h"

#include "ff/ff_theme.h"

#include <QLabel>
#include <QTimer>

void showSnackBar(QWidget *context, const QString &text, int durationMs)
{
    if (!context)
        return;
    QWidget *window = context->window();
    delete window->findChild<QLabel *>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly);
    const FFTheme &theme = FFTheme::of(window);
    auto *bar = new QLabel(text, window);
    bar->setObjectName(QStringLiteral("snackBar"));
    bar->setFont(theme.bodyMedium().font());
    bar->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 14px 24px;")
                           .arg(theme.secondary().name(), theme.info().name()));
    bar->setFixedWidth(window->width());
    bar->adjustSize();
    bar->move(0, window->height() - bar->height());
    bar->show();
    bar->raise();
    QTimer::singleShot(durationMs, bar, &QObject::deleteLater);
}
