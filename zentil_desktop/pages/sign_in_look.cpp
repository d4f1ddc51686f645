/*
 * Supplies the shared look of the sign-in pages: a logo half, a scrolling form half and captioned
 * fields. buildSignInForm returns the scroll area with the column inside it; addFormField fills
 * such a column, and layOutSignInPage sets a form half beside the logo at equal stretch. Nothing
 * is stored between calls, and the widgets belong to their Qt parents.
 */
#include "pages/sign_in_look.h"

#include "ff/widgets/ff_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

SignInForm buildSignInForm(QWidget *page, const QString &name, const QMargins &margins, int spacing)
{
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    // A click on empty form space takes the focus out of a field.
    form->setFocusPolicy(Qt::ClickFocus);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    scroll->setWidget(form);
    return { scroll, column };
}

void layOutSignInPage(QWidget *page, QWidget *formHalf)
{
    // The page itself is the unfocus node: clicking its background takes focus.
    page->setFocusPolicy(Qt::ClickFocus);
    fillBackground(page, FFTheme::of(page).secondaryBackground());
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildLogoPanel(page), 1);
    row->addWidget(formHalf, 1);
}

QLineEdit *addFormField(QLayout *column, const QString &name, const QString &label, int maxWidth)
{
    // The column must already be installed on a widget, since parentWidget is null otherwise and
    // the theme, caption and field all depend on it.
    QWidget *form = column->parentWidget();
    const FFTheme &theme = FFTheme::of(form);
    auto *caption = styledLabel(label, theme.labelMedium(), form);
    caption->setObjectName(name + QStringLiteral("Label"));
    auto *field = new QLineEdit(form);
    field->setObjectName(name);
    field->setFont(theme.bodyMedium().font());
    field->setStyleSheet(formFieldStyleSheet(theme));
    field->setMaximumWidth(maxWidth);
    field->setMinimumWidth(240);
    column->addWidget(caption);
    column->addWidget(field);
    return field;
}

QLabel *buildLogoPanel(QWidget *parent)
{
    auto *half = new QLabel(parent);
    half->setObjectName(QStringLiteral("logoPanel"));
    fillBackground(half, FFTheme::of(parent).primary());
    half->setAlignment(Qt::AlignCenter);
    half->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo-zentil.png"))
                        .scaledToWidth(320, Qt::SmoothTransformation));
    // An explicit minimum overrides the label's size hint, so the panel can shrink below the 320
    // of its picture.
    half->setMinimumWidth(200);
    return half;
}

QString formFieldStyleSheet(const FFTheme &theme)
{
    // The field is white in every theme, so its text colour is fixed too, as "#14181b"; only the
    // borders follow the theme.
    return QStringLiteral("QLineEdit { background: white; color: %1; border: 2px solid %2;"
                          " border-radius: 8px; padding: 10px 12px; }"
                          " QLineEdit:focus { border-color: %3; }")
        .arg(QColor(0xFF14181B).name(), theme.alternate().name(), theme.primary().name());
}
