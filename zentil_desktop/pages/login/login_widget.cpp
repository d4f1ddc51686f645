/*
 * Builds the sign-in form, hands its three line edits to the model and starts the model's login
 * from either the button or Enter in the PIN field. The model is created before the form, since
 * building the form writes the field pointers into it. Whether the PIN is readable is kept in the
 * model alone; the echo mode, icon and tooltip are derived from it. Back-office settings are
 * reached from here through the router.
 */
#include "pages/login/login_widget.h"

#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"
#include "ff/widgets/nav.h"
#include "pages/sign_in_look.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FFButtonOptions signInOptions(const FFTheme &theme)
{
    FFButtonOptions options;
    options.textStyle = theme.titleSmall().override(QStringLiteral("Maven Pro"), theme.info());
    options.height = 48;
    options.width = 360;
    options.color = theme.primary();
    options.borderRadius = 8;
    return options;
}

// Equal to the sign-in button's width, so the fields and the button share both edges.
constexpr int kFieldWidth = 360;

} // namespace

LoginWidget::LoginWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<LoginModel>(this))
{
    setObjectName(QStringLiteral("loginPage"));
    layOutSignInPage(this, buildFormHalf());
}

QWidget *LoginWidget::buildFormHalf()
{
    const FFTheme &theme = FFTheme::of(this);
    const SignInForm signInForm
        = buildSignInForm(this, QStringLiteral("loginForm"), QMargins(48, 48, 48, 48), 12);
    QVBoxLayout *column = signInForm.column;
    QWidget *form = column->parentWidget();
    // This stretch and the one that ends the column share the spare height, which keeps the form
    // vertically centred.
    column->addStretch();

    auto *title = styledLabel(QStringLiteral("Login"), theme.displaySmall(), form);
    title->setObjectName(QStringLiteral("loginTitle"));
    column->addWidget(title);
    auto *intro = styledLabel(QStringLiteral("Silahkan gunakan akses Zentil Anda \nuntuk "
                                             "mengakses aplikasi Roruz Arazidi"),
        theme.labelMedium(), form);
    intro->setObjectName(QStringLiteral("loginIntro"));
    column->addWidget(intro);
    column->addSpacing(12);

    model_->businessIdField = addFormField(
        column, QStringLiteral("businessIdField"), QStringLiteral("Business ID"), kFieldWidth);
    model_->userIdField = addFormField(
        column, QStringLiteral("userIdField"), QStringLiteral("ID Pengguna"), kFieldWidth);
    model_->pinField
        = addFormField(column, QStringLiteral("pinField"), QStringLiteral("PIN"), kFieldWidth);
    // Must come after pinField is set: it adds an action to that field and sets its echo mode.
    addPinVisibilityToggle();
    connect(model_->pinField, &QLineEdit::returnPressed, this, [this] {
        // Enter has no busy guard of its own; the task runs on by itself.
        model_->login(QPointer<QWidget>(this), &LoginModel::enterLoginResult);
    });

    column->addSpacing(12);
    // The action returns the login task to the button, whereas the Enter handler drops it. Both
    // read the same fields, but this reply is stored in buttonLoginResult.
    signInButton_ = new FFButtonWidget(
        QStringLiteral("signInButton"), QStringLiteral("Sign In"),
        [this] { return model_->login(QPointer<QWidget>(this), &LoginModel::buttonLoginResult); },
        signInOptions(theme), std::nullopt, form);
    column->addWidget(signInButton_, 0, Qt::AlignLeft);

    auto *signUp = new QHBoxLayout;
    // With no layout spacing, the gap between prompt and link comes from the spaces inside their
    // texts.
    signUp->setSpacing(0);
    auto *prompt = styledLabel(QStringLiteral("Don't have an account? "), theme.bodyMedium(), form);
    prompt->setObjectName(QStringLiteral("signUpPrompt"));
    auto *link = styledLabel(QStringLiteral(" Sign Up here"),
        theme.bodyMedium().override(QStringLiteral("Maven Pro"), theme.primary(), {}, 600), form);
    link->setObjectName(QStringLiteral("signUpLink"));
    signUp->addWidget(prompt);
    signUp->addWidget(link);
    signUp->addStretch();
    column->addLayout(signUp);
    column->addSpacing(12);
    column->addWidget(buildSettingsButton(form), 0, Qt::AlignLeft);
    column->addStretch();
    return signInForm.half;
}

// Where the back office is can be changed only here, before anyone signs in.
FFButtonWidget *LoginWidget::buildSettingsButton(QWidget *form)
{
    const FFTheme &theme = FFTheme::of(this);
    return new FFButtonWidget(
        QStringLiteral("backOfficeSettingButton"), QStringLiteral("Pengaturan back office"),
        [page = QPointer<QWidget>(this)]() -> QCoro::Task<> {
            // The lambda holds a guarded pointer, so a press does nothing when the page is gone or
            // no router is found.
            if (FFRouter *router = page ? FFRouter::of(page) : nullptr)
                router->goNamed(QStringLiteral("BackOfficeSetting"));
            co_return;
        },
        roundedButton(theme, theme.alternate(), theme.primaryText(), 40), std::nullopt, form);
}

void LoginWidget::addPinVisibilityToggle()
{
    pinVisibilityToggle_ = new QAction(this);
    pinVisibilityToggle_->setObjectName(QStringLiteral("pinVisibilityToggle"));
    model_->pinField->addAction(pinVisibilityToggle_, QLineEdit::TrailingPosition);
    connect(pinVisibilityToggle_, &QAction::triggered, this, [this] {
        model_->passwordVisibility = !model_->passwordVisibility;
        showPinVisibility();
    });
    // Applies the starting state. With passwordVisibility false, the PIN is masked before anything
    // is typed.
    showPinVisibility();
}

// Brings the field and its toggle in line with the model, so call it after each change of
// passwordVisibility. The icon shows the present state while the tooltip names what a click will
// do: false gives masked text, the crossed eye and "Tampilkan PIN"; one click makes it true,
// giving plain text, the open eye and "Sembunyikan PIN".
void LoginWidget::showPinVisibility()
{
    const bool visible = model_->passwordVisibility;
    model_->pinField->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    const FaGlyph glyph = visible ? fa::eye : fa::eyeSlash;
    pinVisibilityToggle_->setIcon(FFIcon::of(glyph, 20, FFTheme::of(this).secondaryText()).icon());
    pinVisibilityToggle_->setToolTip(
        visible ? QStringLiteral("Sembunyikan PIN") : QStringLiteral("Tampilkan PIN"));
}

void LoginWidget::mousePressEvent(QMouseEvent *event)
{
    // Taking the focus for the page itself is what removes the cursor from a field.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// The focus change waits for the next turn of the event loop, after the show event has been
// handled. The timer is bound to this page, so it is dropped if the page is destroyed first.
void LoginWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first field of the form holds the cursor when the page opens.
    QTimer::singleShot(0, this, [this] {
        if (model_->businessIdField)
            model_->businessIdField->setFocus(Qt::OtherFocusReason);
    });
}
