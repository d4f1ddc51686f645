/*
 * Builds an alert as dialog content and awaits its answer. Each button emits closeWithResult with
 * its place in the list, the barrier closes with that number, and the awaiting task returns it
 * unchanged.
 */
#include "ff/widgets/ff_alert_dialog.h"

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAlertWidth = 400;

QPushButton *alertButton(FFDialogContent *dialog, const QString &text, int index)
{
    const FFTheme &theme = FFTheme::of(dialog);
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(QStringLiteral("alertButton%1").arg(index));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Enter presses the focused button, as in the toolkit's own dialogs.
    button->setAutoDefault(true);
    button->setFont(theme.bodyLarge().override(QStringLiteral("Maven Pro"), {}, {}, 600).font());
    // The border is there but transparent until the button has focus, so gaining focus changes a
    // colour and not the button's size.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: 2px solid transparent;"
        " border-radius: 6px; padding: 6px 14px; }"
        " QPushButton:focus { border-color: %1; }"
        " QPushButton:hover { background: %2; }")
                              .arg(theme.primary().name(), theme.alternate().name()));
    QObject::connect(button, &QPushButton::clicked, dialog,
        [dialog, index] { Q_EMIT dialog->closeWithResult(index); });
    return button;
}

FFDialogContent *buildAlert(
    const QWidget *parent, const QString &title, const QString &content, const QStringList &buttons)
{
    const FFTheme &theme = FFTheme::of(parent);
    // Created without a parent: the barrier adopts it in showFFDialog and from then on owns it.
    auto *dialog = new FFDialogContent;
    dialog->setObjectName(QStringLiteral("alertDialog"));
    // The labels inherit WindowText from this palette. The Window colour shows because the barrier
    // turns on auto fill for its content.
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, theme.secondaryBackground());
    palette.setColor(QPalette::WindowText, theme.primaryText());
    dialog->setPalette(palette);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 16);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(QStringLiteral("alertTitle"));
    titleLabel->setFont(theme.headlineSmall().font());
    auto *contentLabel = new QLabel(content, dialog);
    contentLabel->setObjectName(QStringLiteral("alertContent"));
    contentLabel->setFont(theme.bodyMedium().font());
    contentLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    layout->addSpacing(12);
    layout->addWidget(contentLabel);
    layout->addSpacing(16);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The loop index is both the name suffix and the result: with two buttons, the second is
    // "alertButton1" and resolves to 1. The focus proxy set on the first is what
    // FFModalBarrier::takeFocus looks for when the dialog opens.
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *button = alertButton(dialog, buttons[i], i);
        row->addWidget(button);
        // The first answer ("Batal") has the keyboard: a stray Enter from a
        // scanner must not sign out or empty a cart.
        if (i == 0)
            dialog->setFocusProxy(button);
    }
    layout->addLayout(row);
    return dialog;
}

} // namespace

QCoro::Task<int> showAlertDialog(
    QWidget *parent, QString title, QString content, QStringList buttons)
{
    FFDialogContent *dialog = buildAlert(parent, title, content, buttons);
    // The wrapped text makes the height depend on the width, so it is measured at the width the
    // dialog will get. Of the 400 pixels, 352 are left for text after the two side margins of 24.
    const int height = dialog->hasHeightForWidth() ? dialog->heightForWidth(kAlertWidth)
                                                   : dialog->sizeHint().height();
    const QSize size(kAlertWidth, height);
    co_return co_await showFFDialog(parent, dialog, size);
}
