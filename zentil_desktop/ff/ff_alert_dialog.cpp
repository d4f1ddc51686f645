/*
 * Builds a themed dialog with a title, a text and a row of buttons, and lets a coroutine await the
 * button pressed. A click ends the dialog with a code; a helper object listening to the dialog
 * turns that code, or the dialog's destruction, into a single signal carrying the index. The
 * coroutine resumes on that signal and then disposes of the helper.
 */
#include "ff/ff_alert_dialog.h"

#include "ff/ff_theme.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ends with the pressed index, or -1 when the dialog is closed or destroyed,
// so an awaiting coroutine always resumes.
class AlertOutcome final : public QObject {
    Q_OBJECT

public:
    // The dialog is listened to but not made the parent, so this object does not die with it and
    // can still report its destruction.
    explicit AlertOutcome(QDialog *dialog)
    {
        // Button i closes with code i + 1: code 0 is the toolkit's "rejected".
        connect(dialog, &QDialog::finished, this, [this](int code) { finish(code - 1); });
        // The dialog deletes itself after a normal close as well; finished_ then swallows this
        // second report.
        connect(dialog, &QObject::destroyed, this, [this] { finish(-1); });
    }

Q_SIGNALS:
    void done(int index);

private:
    void finish(int index)
    {
        if (finished_)
            return;
        // Set before the signal, since the awaiting coroutine may run on while it is being
        // emitted.
        finished_ = true;
        Q_EMIT done(index);
    }
    bool finished_ = false;
};

QDialog *buildAlert(QWidget *parent, const QString &title, const QString &content,
    const QStringList &buttons)
{
    const FFTheme &theme = FFTheme::of(parent);
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("alertDialog"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, theme.secondaryBackground());
    palette.setColor(QPalette::WindowText, theme.primaryText());
    palette.setColor(QPalette::ButtonText, theme.primary());
    dialog->setPalette(palette);
    dialog->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 12);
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
    auto *row = new QDialogButtonBox(dialog);
    for (int i = 0; i < buttons.size(); ++i) {
        // For ActionRole the box emits neither accepted nor rejected, so the click handler below
        // does the closing.
        QPushButton *button = row->addButton(buttons[i], QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setFlat(true);
        button->setFont(theme.bodyLarge().override(QStringLiteral("Maven Pro"), {}, {}, 600).font());
        button->setDefault(i == buttons.size() - 1);
        // Button 0 ends the dialog with 1, which AlertOutcome turns back into 0; a rejected
        // dialog's 0 becomes -1.
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, i] { dialog->done(i + 1); });
    }
    layout->addSpacing(12);
    layout->addWidget(row);
    return dialog;
}

} // namespace

QCoro::Task<int> showAlertDialog(
    QWidget *parent, QString title, QString content, QStringList buttons)
{
    QDialog *dialog = buildAlert(parent, title, content, buttons);
    // Connected before the dialog opens, so no way of closing it goes unnoticed.
    auto *outcome = new AlertOutcome(dialog);
    QPointer<AlertOutcome> guard(outcome);
    // Returns at once, unlike exec, so the event loop keeps running while the coroutine waits.
    dialog->open();
    const int index = co_await qCoro(outcome, &AlertOutcome::done);
    // Deletion is left to the event loop because outcome may still be emitting done at this point.
    if (guard)
        guard->deleteLater();
    co_return index;
}

#include "ff_alert_dialog.moc"
