/*
 * Stores a tab bar's current index; a move is saved before the signal goes out, so listeners
 * reading index() see it.
 */
#include "ff/widgets/ff_tab_controller.h"

FFTabController::FFTabController(int length, int initialIndex, QObject *parent)
    : QObject(parent)
    , length_(length)
    , index_(initialIndex)
{
}

void FFTabController::setIndex(int index)
{
    if (index == index_ || index < 0 || index >= length_)
        return;
    const int previous = index_;
    index_ = index;
    Q_EMIT indexChanged(index_, previous);
}
