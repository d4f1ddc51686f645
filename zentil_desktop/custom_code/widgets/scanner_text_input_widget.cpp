/*
 * Wraps one styled line edit that fills the widget and passes its text to a callback on Enter. The
 * constructor wires the field's signal to submit and takes the focus once the event loop runs;
 * submit then takes it again after each code.
 */
#include "custom_code/widgets/scanner_text_input_widget.h"

#include "ff/widgets/ff_theme.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString scannerStyleSheet(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: white; color: #14181B; border: 2px solid %1;"
                          " border-radius: 8px; padding: 0 12px; }"
                          " QLineEdit:focus { border-color: %2; }")
        .arg(theme.alternate().name(), theme.primary().name());
}

} // namespace

ScannerTextInputWidget::ScannerTextInputWidget(Submit onSubmit, QWidget *parent)
    : QWidget(parent)
    , onSubmit_(std::move(onSubmit))
    , myController_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("scannerInput"));
    const FFTheme &theme = FFTheme::of(this);
    myController_->setObjectName(QStringLiteral("scannerField"));
    myController_->setPlaceholderText(QStringLiteral("Cari item barang atau Scan kode"));
    myController_->setFont(theme.bodyMedium().override(QStringLiteral("Readex Pro")).font());
    myController_->setStyleSheet(scannerStyleSheet(theme));
    myController_->setFixedHeight(52);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(myController_);
    connect(myController_, &QLineEdit::returnPressed, this, &ScannerTextInputWidget::submit);
    // Focus given to the wrapper goes on to the line edit, so callers need not reach for the
    // field.
    setFocusProxy(myController_);
    // Runs once control is back in the event loop, after construction has finished.
    QTimer::singleShot(0, this, &ScannerTextInputWidget::takeFocus);
}

void ScannerTextInputWidget::takeFocus()
{
    myController_->setFocus(Qt::OtherFocusReason);
}

void ScannerTextInputWidget::submit()
{
    // The text is copied before clear() empties the field, and the callback runs last, so it finds
    // the field empty and ready for the next code.
    const QString code = myController_->text();
    takeFocus();
    myController_->clear();
    if (onSubmit_)
        onSubmit_(code);
}
