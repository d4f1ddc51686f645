/*
 * Turns store notifications into part bits, merges them in asked_ and hands them to the screen's
 * callback from one queued call.
 */
#include "ff/widgets/ff_redraws.h"

#include <QWidget>

FFRedraws::FFRedraws(QWidget *screen, Redraw redraw)
    : QObject(screen)
    , redraw_(std::move(redraw))
{
}

void FFRedraws::follow(StoreAreas areas, Parts parts)
{
    // Connected on the first call only: a second connection would run heard() twice per
    // notification.
    if (followed_.isEmpty())
        connect(&FFAppState::instance(), &FFAppState::changed, this, &FFRedraws::heard);
    followed_.append({ areas, parts });
}

void FFRedraws::heard(StoreAreas areas)
{
    Parts parts = 0;
    for (const auto &[followed, shownBy] : followed_) {
        if (followed & areas)
            parts |= shownBy;
    }
    if (parts)
        request(parts);
}

void FFRedraws::request(Parts parts)
{
    // One queued redraw per turn: the asks that follow in the same turn join it.
    if (!asked_)
        QMetaObject::invokeMethod(this, &FFRedraws::redrawAsked, Qt::QueuedConnection);
    asked_ |= parts;
}

void FFRedraws::redrawNow(Parts parts)
{
    // Cleared before the callback, so parts requested during the redraw are kept for the next
    // turn.
    asked_ &= ~parts;
    redraw_(parts);
    Q_EMIT redrawn(parts);
}

void FFRedraws::redrawAsked()
{
    // Zero when redrawNow() has already drawn what was asked.
    if (const Parts parts = std::exchange(asked_, 0))
        redrawNow(parts);
}
