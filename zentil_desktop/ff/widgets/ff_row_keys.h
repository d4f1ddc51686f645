#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

// Up and Down move the keyboard focus between the choice buttons of a list
// of rows (one button a row), scrolling the focused one into view; Enter on
// a button presses it. Used by the dialogs whose rows are widgets.
class FFRowKeys final : public QObject {
    Q_OBJECT

public:
    FFRowKeys(QList<QWidget *> buttons, QScrollArea *scroll, QObject *parent);

    // Focuses the first button when the focus rests on the dialog itself
    // (its content or its barrier) rather than on one of its controls.
    void focusFirstIfIdle(const QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusAt(int index);

    QList<QPointer<QWidget>> buttons_;
    QPointer<QScrollArea> scroll_;
};
