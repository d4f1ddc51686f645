#pragma once

#include <QCoro/QCoroTask>
#include <QSize>
#include <QWidget>

// How the screens open their dialogs: the content centred over its window at
// a fixed size, on a dimmed barrier that takes every click outside it. A
// click on the barrier or Esc closes a dismissible dialog; any dialog closes
// when its content emits FFDialogContent::closeRequested or is destroyed.
class FFModalBarrier final : public QWidget {
    Q_OBJECT

public:
    FFModalBarrier(QWidget *window, QWidget *content, QSize size, bool dismissible,
        Qt::Alignment alignment = Qt::AlignCenter);
    ~FFModalBarrier() override;

    QWidget *content() const { return content_; }
    void close();

Q_SIGNALS:
    void closed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QWidget *content_;
    QSize size_;
    bool dismissible_;
    Qt::Alignment alignment_;
    bool closed_ = false;
};

// The base of dialog contents: asks its barrier to close it.
class FFDialogContent : public QWidget {
    Q_OBJECT

public:
    explicit FFDialogContent(QWidget *parent = nullptr) : QWidget(parent) {}

Q_SIGNALS:
    void closeRequested();
};

// Shows `content` (taking ownership) over the window of `context` and
// resolves when it has closed. A side drawer is a dialog aligned left. The barrier is named "modalBarrier".
QCoro::Task<> showFFDialog(QWidget *context, QWidget *content, QSize size, bool dismissible = true,
    Qt::Alignment alignment = Qt::AlignCenter);

// The barrier currently shown over the window of `context`, if any.
FFModalBarrier *openDialog(const QWidget *context);
