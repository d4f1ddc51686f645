#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

// The field a barcode scanner types into: each Enter hands the text, exactly
// as typed, to onSubmit, clears the field and keeps the focus, so the next
// code can follow at once. onSubmit is not awaited.
class ScannerTextInputWidget final : public QWidget {
    Q_OBJECT

public:
    using Submit = std::function<void(const QString &code)>;
    explicit ScannerTextInputWidget(Submit onSubmit, QWidget *parent = nullptr);

    QLineEdit *field() const { return myController_; }
    void takeFocus();

private:
    void submit();

    Submit onSubmit_;
    QLineEdit *myController_; // the text field: its text and its focus
};
