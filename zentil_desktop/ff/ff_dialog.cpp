/*
 * Shows a widget above a window behind a dimming barrier and lets a coroutine wait until it has
 * closed. The barrier covers the window, follows its size through an event filter and owns the
 * content. A request from the content, its destruction, Escape or a press outside it leads to
 * close, while the destructor covers a barrier that goes down with its window. closed_ keeps
 * closed to one emission, whichever path comes first.
 */
#include "ff/ff_dialog.h"

#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

FFModalBarrier::FFModalBarrier(
    QWidget *window, QWidget *content, QSize size, bool dismissible, Qt::Alignment alignment)
    : QWidget(window)
    , content_(content)
    , size_(size)
    , dismissible_(dismissible)
    , alignment_(alignment)
{
    setObjectName(QStringLiteral("modalBarrier"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // Changing the parent hides a widget, so the content is shown again further down.
    content_->setParent(this);
    content_->setAutoFillBackground(true);
    window->installEventFilter(this);
    if (auto *dialog = qobject_cast<FFDialogContent *>(content_))
        connect(dialog, &FFDialogContent::closeRequested, this, &FFModalBarrier::close);
    connect(content_, &QObject::destroyed, this, [this] {
        // Cleared first, so that nothing reached from close touches the dying widget.
        content_ = nullptr;
        close();
    });
    place();
    show();
    raise();
    content_->show();
    content_->setFocus(Qt::OtherFocusReason);
}

// Runs before QWidget deletes the children, whose destroyed signal would otherwise call close on a
// half-destroyed barrier.
FFModalBarrier::~FFModalBarrier()
{
    // The content goes with the barrier: that is no request to close again.
    if (content_)
        disconnect(content_, nullptr, this, nullptr);
    // Gone with its window: whoever awaits the dialog still resumes.
    if (!closed_) {
        closed_ = true;
        Q_EMIT closed();
    }
}

void FFModalBarrier::place()
{
    QWidget *window = parentWidget();
    setGeometry(window->rect());
    if (!content_)
        return;
    // Never larger than the window.
    const QSize box = size_.boundedTo(window->size());
    // Only the left flag changes the position, otherwise the box is centred: 360 wide in a window
    // of 1000 it starts at 320.
    const int x = alignment_ & Qt::AlignLeft ? 0 : (width() - box.width()) / 2;
    content_->setGeometry(QRect(QPoint(x, (height() - box.height()) / 2), box));
}

void FFModalBarrier::close()
{
    if (closed_)
        return;
    // Set before hiding and emitting, so a nested call returns early.
    closed_ = true;
    parentWidget()->removeEventFilter(this);
    hide();
    // Before the signal: whoever awaits the dialog resumes inside it.
    deleteLater();
    Q_EMIT closed();
}

void FFModalBarrier::mousePressEvent(QMouseEvent *event)
{
    // Keeps the press from travelling on to the window beneath.
    event->accept();
    // Presses the content ignores arrive here as well, so the position decides.
    if (dismissible_ && content_ && !content_->geometry().contains(event->position().toPoint()))
        close();
}

void FFModalBarrier::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && dismissible_) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FFModalBarrier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The barrier only watches; the window still handles its own event.
    return false;
}

void FFModalBarrier::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90));
}

FFModalBarrier *openDialog(const QWidget *context)
{
    if (!context)
        return nullptr;
    const auto barriers = context->window()->findChildren<FFModalBarrier *>(
        QStringLiteral("modalBarrier"), Qt::FindDirectChildrenOnly);
    // Walks from the newest child back, so with stacked dialogs the later one is found first.
    for (auto it = barriers.crbegin(); it != barriers.crend(); ++it) {
        // A closed barrier stays a hidden child until its deferred deletion runs.
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

QCoro::Task<> showFFDialog(
    QWidget *context, QWidget *content, QSize size, bool dismissible, Qt::Alignment alignment)
{
    auto *barrier = new FFModalBarrier(context->window(), content, size, dismissible, alignment);
    // Closed, or destroyed with its window: either way the caller resumes.
    co_await qCoro(barrier, &FFModalBarrier::closed);
}
