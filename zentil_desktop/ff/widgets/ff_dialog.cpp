#include "ff/widgets/ff_dialog.h"

#include "ff/widgets/ff_theme.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// What the awaiting coroutine listens to. QCoro resumes through a call queued
// on the signal's sender; the barrier is deleted as it closes, which would
// drop that call, so the coroutine listens to an object of its own instead.
class DialogOutcome final : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void done(int result);
};

bool takesTabFocus(const QWidget *widget, const QWidget *root)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
        && widget->isVisibleTo(root) && !widget->focusProxy();
}

} // namespace

FFModalBarrier::FFModalBarrier(
    QWidget *window, QWidget *content, QSize size, bool dismissible, Qt::Alignment alignment)
    : QWidget(window)
    , content_(content)
    , size_(size)
    , dismissible_(dismissible)
    , alignment_(alignment)
    , focusBefore_(QApplication::focusWidget())
{
    setObjectName(QStringLiteral("modalBarrier"));
    // A click on the dimmed area leaves the keyboard in the dialog.
    setFocusPolicy(Qt::NoFocus);
    content_->setParent(this);
    content_->setAutoFillBackground(true);
    window->installEventFilter(this);
    if (auto *dialog = qobject_cast<FFDialogContent *>(content_)) {
        connect(dialog, &FFDialogContent::closeRequested, this, [this] { close(); });
        connect(dialog, &FFDialogContent::closeWithResult, this, &FFModalBarrier::close);
    }
    connect(content_, &QObject::destroyed, this, [this] {
        content_ = nullptr;
        close();
    });
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) { keepFocusInside(now); });
    place();
    show();
    raise();
    content_->show();
    takeFocus();
}

void FFModalBarrier::takeFocus()
{
    // A content that takes no focus itself hands it to its first control.
    if (content_->focusPolicy() != Qt::NoFocus || content_->focusProxy())
        content_->setFocus(Qt::OtherFocusReason);
    else
        focusNextPrevChild(true);
    // A dialog with nothing to focus yet (still loading) holds the keyboard
    // itself, so keys never reach the screen behind it.
    if (!content_->isAncestorOf(QApplication::focusWidget()) && !content_->hasFocus())
        setFocus(Qt::OtherFocusReason);
}

FFModalBarrier::~FFModalBarrier()
{
    // The content goes with the barrier: that is no request to close again.
    if (content_)
        disconnect(content_, nullptr, this, nullptr);
    // Gone with its window: whoever awaits the dialog still resumes.
    finish(-1);
}

void FFModalBarrier::place()
{
    QWidget *window = parentWidget();
    setGeometry(window->rect());
    if (!content_)
        return;
    // Never larger than the window.
    const QSize box = size_.boundedTo(window->size());
    const int x = alignment_ & Qt::AlignLeft ? 0 : (width() - box.width()) / 2;
    content_->setGeometry(QRect(QPoint(x, (height() - box.height()) / 2), box));
}

void FFModalBarrier::close(int result)
{
    if (closed_)
        return;
    parentWidget()->removeEventFilter(this);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    hide();
    // Back to where the cashier was, unless another dialog is still open.
    if (focusBefore_ && focusBefore_->isVisible())
        focusBefore_->setFocus(Qt::OtherFocusReason);
    finish(result);
    deleteLater();
}

void FFModalBarrier::finish(int result)
{
    if (closed_)
        return;
    closed_ = true;
    Q_EMIT closed(result);
}

void FFModalBarrier::keepFocusInside(QWidget *now)
{
    // Only the top dialog holds the keyboard; a popup of one of its
    // controls (a drop-down list) is a window of its own and may have it.
    if (!now || !content_ || openDialog(this) != this || now->window() != window())
        return;
    if (now == this || content_->isAncestorOf(now) || now == content_)
        return;
    takeFocus();
}

bool FFModalBarrier::focusNextPrevChild(bool next)
{
    if (!content_)
        return true;
    // The controls of the content in tab order, and nothing behind the barrier.
    QList<QWidget *> chain;
    for (QWidget *w = content_->nextInFocusChain(); w && w != content_; w = w->nextInFocusChain()) {
        if (content_->isAncestorOf(w) && takesTabFocus(w, content_))
            chain << w;
    }
    if (chain.isEmpty())
        return true;
    QWidget *current = QApplication::focusWidget();
    int at = chain.indexOf(current);
    if (at < 0)
        at = next ? -1 : 0;
    const int n = chain.size();
    chain[((at + (next ? 1 : -1)) % n + n) % n]->setFocus(
        next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FFModalBarrier::dismissibleNow() const
{
    if (!dismissible_ || !content_)
        return false;
    const auto *dialog = qobject_cast<const FFDialogContent *>(content_);
    return !dialog || !dialog->isHeldOpen();
}

void FFModalBarrier::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (dismissibleNow() && !content_->geometry().contains(event->position().toPoint()))
        close();
}

void FFModalBarrier::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the barrier itself (the dialog had nothing to focus
    // yet) enter the dialog's controls.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        focusNextPrevChild(event->key() == Qt::Key_Down);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Esc is this dialog's even when it cannot be dismissed: it must not
        // reach the screen behind the barrier.
        if (dismissibleNow())
            close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FFModalBarrier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return false;
}

void FFModalBarrier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    if (!content_)
        return;
    // A visible edge around the dialog in both themes.
    painter.setPen(QPen(FFTheme::of(this).secondaryText(), 1));
    painter.drawRect(content_->geometry().adjusted(-1, -1, 0, 0));
}

FFModalBarrier *openDialog(const QWidget *context)
{
    if (!context)
        return nullptr;
    const auto barriers = context->window()->findChildren<FFModalBarrier *>(
        QStringLiteral("modalBarrier"), Qt::FindDirectChildrenOnly);
    for (auto it = barriers.crbegin(); it != barriers.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

QCoro::Task<int> showFFDialog(
    QWidget *context, QWidget *content, QSize size, bool dismissible, Qt::Alignment alignment)
{
    DialogOutcome outcome;
    auto *barrier = new FFModalBarrier(context->window(), content, size, dismissible, alignment);
    QObject::connect(barrier, &FFModalBarrier::closed, &outcome, &DialogOutcome::done);
    co_return co_await qCoro(&outcome, &DialogOutcome::done);
}

#include "ff_dialog.moc"
