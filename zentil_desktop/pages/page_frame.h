#pragma once

#include <QString>

class QWidget;
class QVBoxLayout;

// The frame of a full page: a title bar in the primary colour with a white
// title and, on pages pushed over another, a back arrow that pops back.
// Returns the layout that holds the page's body under the bar.
QVBoxLayout *buildPageFrame(QWidget *page, const QString &title, bool backArrow);
