/*
 * Moves the back office settings between the settings file, the five line edits and the connection
 * check. Both actions follow one path: turn on judgeAll, stop with a redraw if any field is wrong,
 * and otherwise work from form(), read fresh from the fields. The screen hears of changes through
 * the changed callback.
 */
#include "pages/backoffice_setting/backoffice_setting_model.h"

#include "ff/widgets/ff_alert_dialog.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/nav.h"
#include "till/backoffice_setup.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

QString textOf(const QPointer<QLineEdit> &field)
{
    return field ? field->text() : QString();
}

void setText(const QPointer<QLineEdit> &field, const QString &text)
{
    if (field)
        field->setText(text);
}

} // namespace

// The values are matched by position, so their order must follow the members of BackOfficeForm. A
// field that is gone reads as empty text.
BackOfficeForm BackOfficeSettingModel::form() const
{
    return { textOf(addressField), textOf(loginFlowField), textOf(stockFlowField),
        textOf(timeLimitField), textOf(receiptFolderField) };
}

// Reads the file, not the settings in use. setText() emits no textEdited, so filling does not mark
// a field as edited.
void BackOfficeSettingModel::fillFields()
{
    const BackOfficeForm shown
        = formOf(BackOfficeSettings::fromFile(BackOfficeSettings::settingsFilePath()));
    setText(addressField, shown.address);
    setText(loginFlowField, shown.loginFlowId);
    setText(stockFlowField, shown.stockFlowId);
    setText(timeLimitField, shown.timeLimitSeconds);
    setText(receiptFolderField, shown.receiptFolder);
}

void BackOfficeSettingModel::notifyChanged()
{
    if (changed)
        changed();
}

QCoro::Task<> BackOfficeSettingModel::testConnection(QPointer<QWidget> page)
{
    judgeAll = true;
    if (problems().any()) {
        notifyChanged();
        co_return;
    }
    checking = true;
    // Old results are dropped before the wait, so they cannot be taken for the outcome of the new
    // check.
    checkLines.reset();
    notifyChanged();
    // The typed values are tried without being saved.
    const BackOfficeSettings tried = settingsOf(form(), backOfficeSettings());
    auto checkingTask = checkBackOffice(tried);
    QList<BackOfficeCheckLine> lines = co_await std::move(checkingTask);
    // The page may have closed during the check, so no member is touched before this test.
    if (!page)
        co_return;
    checking = false;
    checkLines = std::move(lines);
    notifyChanged();
}

QCoro::Task<> BackOfficeSettingModel::save(QPointer<QWidget> page)
{
    judgeAll = true;
    if (problems().any()) {
        notifyChanged();
        co_return;
    }
    if (!saveBackOfficeForm(form(), QCoreApplication::arguments())) {
        // Named locals: GCC 12 mishandles temporaries inside co_await.
        const QString title = QStringLiteral("Pengaturan tidak bisa disimpan");
        const QString text = QStringLiteral("File pengaturan tidak bisa ditulis: %1. Periksa "
                                            "izin folder itu, lalu coba lagi.")
                                 .arg(BackOfficeSettings::settingsFilePath());
        const QStringList buttons(QStringLiteral("Tutup"));
        co_await showAlertDialog(page, title, text, buttons);
        co_return;
    }
    showSuccessSnackBar(page, QStringLiteral("Pengaturan back office tersimpan"));
    if (FFRouter *router = page ? FFRouter::of(page) : nullptr)
        router->goNamed(QStringLiteral("Login"));
}

void BackOfficeSettingModel::dispose()
{
    // The callback captures the screen, so it is dropped here; notifyChanged() then does nothing.
    changed = nullptr;
    addressField.clear();
    loginFlowField.clear();
    stockFlowField.clear();
    timeLimitField.clear();
    receiptFolderField.clear();
}
