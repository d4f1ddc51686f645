#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSize>
#include <QWidget>

// How the screens open their dialogs: the content centred over its window at
// a fixed size, on a dimmed barrier that takes every click outside it. A
// click on the barrier or Esc closes a dismissible dialog; any dialog closes
// when its content emits FFDialogContent::closeRequested or is destroyed.
// While a dialog is open the keyboard stays inside it: Tab cycles through its
// controls, and the focus comes back to where it was when it closes.
class FFModalBarrier final : public QWidget {
    Q_OBJECT

public:
    FFModalBarrier(QWidget *window, QWidget *content, QSize size, bool dismissible,
        Qt::Alignment alignment = Qt::AlignCenter);
    ~FFModalBarrier() override;

    QWidget *content() const { return content_; }
    bool isDismissible() const { return dismissible_; }
    // Ends the dialog with `result` (-1: closed without a choice).
    void close(int result = -1);

Q_SIGNALS:
    // Emitted once, however the dialog ended, also when it is destroyed.
    void closed(int result);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Esc and a click outside close it now.
    bool dismissibleNow() const;
    void place();
    void keepFocusInside(QWidget *now);
    void takeFocus();
    void finish(int result);

    QWidget *content_;
    QSize size_;
    bool dismissible_;
    Qt::Alignment alignment_;
    QPointer<QWidget> focusBefore_;
    bool closed_ = false;
};

// The base of dialog contents: asks its barrier to close it, with a result
// for dialogs that answer (the alert's button index).
class FFDialogContent : public QWidget {
    Q_OBJECT

public:
    explicit FFDialogContent(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    // While held open, neither Esc nor a click outside closes a dismissible
    // dialog (say, while a payment is being sent); the content itself still can.
    void setHeldOpen(bool held) { heldOpen_ = held; }
    bool isHeldOpen() const { return heldOpen_; }

Q_SIGNALS:
    void closeRequested();
    void closeWithResult(int result);

private:
    bool heldOpen_ = false;
};

// Shows `content` (taking ownership) over the window of `context` and
// resolves with its result once it has closed, exactly once however it
// closed. A side drawer is a dialog aligned left. The barrier is named "modalBarrier".
QCoro::Task<int> showFFDialog(QWidget *context, QWidget *content, QSize size,
    bool dismissible = true, Qt::Alignment alignment = Qt::AlignCenter);

// The barrier on top over the window of `context`, if any.
FFModalBarrier *openDialog(const QWidget *context);
