#pragma once

#include "ff/widgets/ff_model.h"
#include "till/backoffice_check.h"
#include "till/backoffice_form.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class QLineEdit;

// Where the back office is, edited before anyone signs in: filled from the
// settings file, judged field by field, tried, and saved.
class BackOfficeSettingModel final : public FFModel {
public:
    // The five fields, in the page's order; made by the screen.
    QPointer<QLineEdit> addressField;
    QPointer<QLineEdit> loginFlowField;
    QPointer<QLineEdit> stockFlowField;
    QPointer<QLineEdit> timeLimitField;
    QPointer<QLineEdit> receiptFolderField;

    // The lines of the last "Tes koneksi"; absent before one.
    std::optional<QList<BackOfficeCheckLine>> checkLines;
    bool checking = false;
    // Set once a button was pressed: every field's reason shows from then on.
    bool judgeAll = false;
    // What the screen redraws from after the model changed.
    std::function<void()> changed;

    BackOfficeForm form() const;
    BackOfficeFormProblems problems() const { return problemsOf(form()); }
    // Puts the settings file's values into the fields.
    void fillFields();

    // Tries the address and both flows as typed; refused while a field is wrong.
    QCoro::Task<> testConnection(QPointer<QWidget> page);
    // Writes the settings and goes to the login; refused while a field is
    // wrong, told when the file cannot be written.
    QCoro::Task<> save(QPointer<QWidget> page);

    void dispose() override;

private:
    void notifyChanged();
};
