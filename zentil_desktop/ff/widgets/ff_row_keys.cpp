/*
 * Filters the key presses of the row buttons: Up and Down become an index one row away, and other
 * keys go on to the button. A destroyed button stays in the list as a null entry, so the indexes
 * of the others do not shift, and focusAt() ignores it.
 */
#include "ff/widgets/ff_row_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

FFRowKeys::FFRowKeys(QList<QWidget *> buttons, QScrollArea *scroll, QObject *parent)
    : QObject(parent)
    , scroll_(scroll)
{
    for (QWidget *button : buttons) {
        buttons_ << button;
        button->installEventFilter(this);
    }
}

void FFRowKeys::focusFirstIfIdle(const QWidget *dialog)
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == dialog || focus == dialog->parentWidget())
        focusAt(0);
}

void FFRowKeys::focusAt(int index)
{
    if (index < 0 || index >= buttons_.size() || !buttons_[index])
        return;
    QWidget *button = buttons_[index];
    button->setFocus(Qt::TabFocusReason);
    // The button's parent, its row, is scrolled into view where there is one.
    if (scroll_)
        scroll_->ensureWidgetVisible(
            button->parentWidget() ? button->parentWidget() : button, 0, 0);
}

bool FFRowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int at = buttons_.indexOf(qobject_cast<QWidget *>(watched));
    if (at < 0)
        return false;
    focusAt(qBound(0, at + (key == Qt::Key_Down ? 1 : -1), int(buttons_.size()) - 1));
    // Taken even at the first and last row, so the button does not act on the arrow as well.
    return true;
}
