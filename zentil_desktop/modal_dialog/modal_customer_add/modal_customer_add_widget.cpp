/*
 * Builds the dialog with a title bar, three text fields and a save button. Each field writes its
 * text into a string of the model at every change, so the model is up to date when the button
 * calls save and nothing has to be collected first. The name field stands in for the dialog's
 * focus until the first click on the dialog itself.
 */
#include "modal_dialog/modal_customer_add/modal_customer_add_widget.h"

#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Focus changes only the border's colour; its width stays at 2px, so the text does not shift as
// the focus moves.
QString fieldStyle(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3;"
                          " border-radius: 8px; padding: 4px 12px; }"
                          " QLineEdit:focus { border-color: %4; }")
        .arg(theme.secondaryBackground().name(), theme.primaryText().name(),
            theme.alternate().name(), theme.primary().name());
}

} // namespace

ModalCustomerAddWidget::ModalCustomerAddWidget(QWidget *parent)
    : FFDialogContent(parent)
    , model_(createModel<ModalCustomerAddModel>(this))
{
    setObjectName(QStringLiteral("modalCustomerAdd"));
    setFocusPolicy(Qt::ClickFocus);
    const FFTheme &theme = FFTheme::of(this);
    fillBackground(this, theme.secondaryBackground());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(titleBar());
    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(20, 0, 20, 20);
    fields->setSpacing(10);
    // The order of creation is also the default Tab order: name, phone, email.
    QLineEdit *first = addField(fields, QStringLiteral("customerNameField"),
        QStringLiteral("Nama pelanggan"), &model_->name);
    addField(
        fields, QStringLiteral("customerPhoneField"), QStringLiteral("Telepon"), &model_->phone);
    addField(fields, QStringLiteral("customerEmailField"), QStringLiteral("Email"), &model_->email);
    FFButtonOptions options = roundedButton(theme, theme.success(), Qt::white, 40);
    auto *save = new FFButtonWidget(
        QStringLiteral("saveCustomerButton"), QStringLiteral("Simpan"),
        [this] { return model_->save(QPointer<FFDialogContent>(this)); }, options, std::nullopt,
        this);
    save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fields->addWidget(save);
    fields->addStretch();
    column->addLayout(fields, 1);
    // The cashier types the name at once; a click inside ends that (mousePressEvent).
    setFocusProxy(first);
}

QWidget *ModalCustomerAddWidget::titleBar()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *bar = new QWidget(this);
    // Of kSize's 300 in height the bar takes 50 and the column's spacing 10, which leaves 240 for
    // the fields and the button.
    bar->setFixedHeight(50);
    fillBackground(bar, theme.primary());
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(styledLabel(QStringLiteral("Tambah pelanggan baru"),
        theme.titleMedium().override(QStringLiteral("Maven Pro"), theme.info()), bar,
        QStringLiteral("customerAddTitle")));
    return bar;
}

// The connection keeps `text` as a bare pointer, so the string must live as long as the field can
// change; here it belongs to the model that the dialog holds. The link runs one way: a value
// already in the string is not put into the field.
QLineEdit *ModalCustomerAddWidget::addField(
    QVBoxLayout *column, const QString &name, const QString &label, QString *text)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setFont(FFTheme::of(this).bodyMedium().font());
    field->setStyleSheet(fieldStyle(FFTheme::of(this)));
    connect(field, &QLineEdit::textChanged, this, [text](const QString &typed) { *text = typed; });
    column->addWidget(field);
    return field;
}

void ModalCustomerAddWidget::mousePressEvent(QMouseEvent *event)
{
    // The proxy has to go first: with it in place, setFocus would pass the focus straight back to
    // the name field.
    setFocusProxy(nullptr);
    setFocus(Qt::MouseFocusReason);
    FFDialogContent::mousePressEvent(event);
}
