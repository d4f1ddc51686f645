/*
 * Lays out the back office form and shows what the model makes of it: a reason under each wrong
 * field and the lines of the last connection check. The fields are handed to the model as they are
 * built, and only then can it fill them. Typing redraws the reasons directly, while the buttons
 * run model coroutines that report back through the changed callback. Leaving by Esc or the back
 * button goes through goToLogin(), which lets only a configured till through.
 */
#include "pages/backoffice_setting/backoffice_setting_widget.h"

#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"
#include "ff/widgets/nav.h"
#include "pages/sign_in_look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Verdict = BackOfficeCheckLine::Verdict;

// NotTried leaves the switch and gets the neutral icon below, as would a value outside the
// enumerators. With no default case, a compiler can warn when a new verdict is not handled.
FFIcon iconOf(Verdict verdict, const FFTheme &theme)
{
    switch (verdict) {
    case Verdict::Passed:
        return FFIcon::of(fa::circleCheck, 18, theme.success());
    case Verdict::Failed:
        return FFIcon::of(fa::xmark, 18, theme.error());
    case Verdict::NotTried:
        break;
    }
    return FFIcon::of(fa::minus, 18, theme.secondaryText());
}

// These names are for the row's "verdict" property, not for the cashier, so they stay apart from
// the shown text.
QString verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Passed:
        return QStringLiteral("passed");
    case Verdict::Failed:
        return QStringLiteral("failed");
    case Verdict::NotTried:
        break;
    }
    return QStringLiteral("notTried");
}

} // namespace

BackOfficeSettingWidget::BackOfficeSettingWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<BackOfficeSettingModel>(this))
{
    setObjectName(QStringLiteral("backOfficeSettingPage"));
    // The order matters: buildForm() creates the fields and hands them to the model, and
    // fillFields() can only write to fields that exist.
    layOutSignInPage(this, buildForm());
    model_->fillFields();
    model_->changed = [this] {
        showProblems();
        showCheckLines();
    };
    // Nothing has been checked yet, so this first call just hides the result title.
    showCheckLines();
}

QWidget *BackOfficeSettingWidget::buildForm()
{
    const FFTheme &theme = FFTheme::of(this);
    const SignInForm signInForm = buildSignInForm(
        this, QStringLiteral("backOfficeSettingForm"), QMargins(48, 32, 48, 32), 6);
    QVBoxLayout *column = signInForm.column;
    // The column's parent is the widget that holds the form; labels and buttons need it as their
    // parent.
    QWidget *form = column->parentWidget();

    column->addWidget(styledLabel(QStringLiteral("Pengaturan back office"), theme.headlineSmall(),
        form, QStringLiteral("backOfficeSettingTitle")));
    auto *intro = styledLabel(QStringLiteral("Isi alamat back office Directus toko Anda dan ID "
                                             "kedua flow-nya (tanyakan ke admin bila belum "
                                             "tahu), lalu coba dengan \"Tes koneksi\"."),
        theme.labelMedium(), form, QStringLiteral("backOfficeSettingIntro"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto *where
        = styledLabel(QStringLiteral("Disimpan di: %1").arg(BackOfficeSettings::settingsFilePath()),
            theme.bodySmall(), form, QStringLiteral("settingsFilePath"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(where);
    column->addSpacing(8);

    // The order of these addField() calls is also the order in which Enter moves through the form.
    // The last argument names the member of BackOfficeFormProblems that holds this field's reason.
    model_->addressField
        = addField(column, QStringLiteral("addressField"), QStringLiteral("Alamat back office"),
            QStringLiteral("https://backoffice.toko-anda.id"), &BackOfficeFormProblems::address);
    model_->loginFlowField = addField(column, QStringLiteral("loginFlowField"),
        QStringLiteral("ID flow login"), QStringLiteral("UUID, mis. 123e4567-e89b-12d3-a456-…"),
        &BackOfficeFormProblems::loginFlowId);
    model_->stockFlowField = addField(column, QStringLiteral("stockFlowField"),
        QStringLiteral("ID flow stok"), QStringLiteral("UUID, mis. 123e4567-e89b-12d3-a456-…"),
        &BackOfficeFormProblems::stockFlowId);
    model_->timeLimitField = addField(column, QStringLiteral("timeLimitField"),
        QStringLiteral("Batas waktu permintaan (detik)"), QStringLiteral("30"),
        &BackOfficeFormProblems::timeLimitSeconds);
    model_->receiptFolderField = addField(column, QStringLiteral("receiptFolderField"),
        QStringLiteral("Folder struk untuk printer file (opsional)"),
        QStringLiteral("kosongkan bila tidak dipakai"), &BackOfficeFormProblems::receiptFolder);

    column->addSpacing(8);
    column->addLayout(buildButtons(form));
    column->addSpacing(8);
    const TextStyle body = theme.bodyMedium();
    checkTitle_ = styledLabel(QStringLiteral("Hasil tes koneksi"),
        body.override(body.family, theme.primaryText(), {}, 600), form,
        QStringLiteral("checkTitle"));
    column->addWidget(checkTitle_);
    // Stays empty here; showCheckLines() fills and clears it, and it also needs checkTitle_ to
    // find the form.
    checkLines_ = new QVBoxLayout;
    checkLines_->setSpacing(4);
    column->addLayout(checkLines_);
    column->addStretch();
    return signInForm.half;
}

// Creates the field with a hidden label for its reason below it and records both in fields_. The
// pointer to member lets showProblems() handle all fields in one loop instead of naming each.
QLineEdit *BackOfficeSettingWidget::addField(QVBoxLayout *column, const QString &name,
    const QString &label, const QString &placeholder,
    std::optional<QString> BackOfficeFormProblems::*reason)
{
    const FFTheme &theme = FFTheme::of(this);
    QWidget *form = column->parentWidget();
    QLineEdit *edit = addFormField(column, name, label, 480);
    edit->setPlaceholderText(placeholder);
    const TextStyle small = theme.bodySmall();
    // Darker than the error colour: small text on white must still read.
    auto *problem = styledLabel(QString(), small.override(small.family, theme.error().darker(150)),
        form, name + QStringLiteral("Problem"));
    problem->setWordWrap(true);
    problem->hide();
    column->addWidget(problem);
    // The lambdas keep the index and not a reference to the entry, because a later append() may
    // move the list's elements.
    const qsizetype index = fields_.size();
    fields_.append({ edit, problem, false, reason });
    // A reason shows as soon as the field is typed in, not before.
    connect(edit, &QLineEdit::textEdited, this, [this, index] {
        fields_[index].edited = true;
        showProblems();
    });
    // Enter goes on to the next field; in the last one it saves.
    connect(edit, &QLineEdit::returnPressed, this, [this, index] {
        // With five fields, Enter in index 3 moves on to index 4; there 4 + 1 < 5 is false, so the
        // form is saved.
        if (index + 1 < fields_.size() && fields_[index + 1].edit)
            fields_[index + 1].edit->setFocus(Qt::TabFocusReason);
        else
            model_->save(QPointer<QWidget>(this));
    });
    return edit;
}

// The row is built once, so whether it has a way back to the login is decided by the settings in
// force at that moment.
QLayout *BackOfficeSettingWidget::buildButtons(QWidget *form)
{
    const FFTheme &theme = FFTheme::of(this);
    // Passed on to the model's coroutines, which use it after a wait to tell whether the page
    // still exists.
    const QPointer<QWidget> page(this);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new FFButtonWidget(
        QStringLiteral("testConnectionButton"), QStringLiteral("Tes koneksi"),
        [this, page] { return model_->testConnection(page); },
        roundedButton(theme, theme.secondary(), theme.info(), 44), std::nullopt, form));
    row->addWidget(new FFButtonWidget(
        QStringLiteral("saveSettingsButton"), QStringLiteral("Simpan"),
        [this, page] { return model_->save(page); },
        roundedButton(theme, theme.primary(), theme.info(), 44), std::nullopt, form));
    // Back only to a login that can work: the till has a back office already.
    if (backOfficeConfigured(backOfficeSettings())) {
        row->addWidget(new FFButtonWidget(
            QStringLiteral("backToLoginButton"), QStringLiteral("Kembali ke login"),
            [this]() -> QCoro::Task<> {
                goToLogin();
                co_return;
            },
            roundedButton(theme, theme.alternate(), theme.primaryText(), 44), std::nullopt, form));
    }
    row->addStretch();
    return row;
}

// Judges the whole form on each call, but shows a reason only under a field that was typed in, or
// under every wrong one once judgeAll is set. Typing a bad time limit first thing therefore marks
// that field alone, even if the address is wrong too.
void BackOfficeSettingWidget::showProblems()
{
    const BackOfficeFormProblems problems = model_->problems();
    for (Field &field : fields_) {
        const std::optional<QString> &reason = problems.*field.reason;
        const bool shown = reason && (field.edited || model_->judgeAll);
        // The text is emptied along with hiding the label, so a solved problem leaves no old
        // reason behind.
        field.problem->setText(shown ? *reason : QString());
        field.problem->setVisible(shown);
    }
}

// Rebuilds the result area from the model in one of three states: a check running, results
// present, or neither, when the title is hidden as well.
void BackOfficeSettingWidget::showCheckLines()
{
    const FFTheme &theme = FFTheme::of(this);
    // takeAt() removes an item from the layout and leaves its deletion to the caller; it returns
    // null once the layout is empty, which ends the loop. Deleting a row's widget takes its icon
    // and text along.
    while (QLayoutItem *item = checkLines_->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    QWidget *form = checkTitle_->parentWidget();
    checkTitle_->setVisible(model_->checking || model_->checkLines);
    // A running check comes before any results, and the early return keeps the waiting line alone
    // in the list.
    if (model_->checking) {
        checkLines_->addWidget(styledLabel(QStringLiteral("Memeriksa…"), theme.bodyMedium(), form,
            QStringLiteral("checkingLine")));
        return;
    }
    if (!model_->checkLines)
        return;
    for (int i = 0; i < model_->checkLines->size(); ++i) {
        const BackOfficeCheckLine &line = model_->checkLines->at(i);
        auto *row = new QWidget(form);
        row->setObjectName(QStringLiteral("checkLine%1").arg(i));
        // Puts the outcome on the row as a property, so it can be read without looking at the
        // icon.
        row->setProperty("verdict", verdictName(line.verdict));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *icon = new QLabel(row);
        // Drawn at the screen's pixel ratio so the icon stays sharp on scaled displays.
        icon->setPixmap(iconOf(line.verdict, theme).pixmap(devicePixelRatioF()));
        icon->setAlignment(Qt::AlignTop);
        layout->addWidget(icon);
        auto *text = styledLabel(
            line.text, theme.bodyMedium(), row, QStringLiteral("checkLine%1Text").arg(i));
        text->setWordWrap(true);
        // The stretch gives the text all the width the icon leaves, and long lines wrap within it.
        layout->addWidget(text, 1);
        checkLines_->addWidget(row);
    }
}

// Does nothing while no back office is configured, so on a new till the user stays here until the
// settings are saved.
void BackOfficeSettingWidget::goToLogin()
{
    if (!backOfficeConfigured(backOfficeSettings()))
        return;
    if (FFRouter *router = FFRouter::of(this))
        router->goNamed(QStringLiteral("Login"));
}

void BackOfficeSettingWidget::keyPressEvent(QKeyEvent *event)
{
    // Esc ends here even when goToLogin() stays on the page; it is not passed on to the base
    // class. Other keys are.
    if (event->key() == Qt::Key_Escape) {
        goToLogin();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs at each showing, not just the first, so the cursor returns to the address field whenever
// the page comes back. The focus waits for the next event loop turn, when the page is up.
void BackOfficeSettingWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first field holds the cursor when the page opens.
    QTimer::singleShot(0, this, [this] {
        if (model_->addressField)
            model_->addressField->setFocus(Qt::OtherFocusReason);
    });
}
