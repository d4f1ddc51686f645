#pragma once

#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The frame of a full page: a title bar in the primary colour with a white
// title and, on pages pushed over another, a back arrow that pops back.
struct PageFrame {
    QWidget *titleBar;
    QHBoxLayout *titleRow; // for what a page adds to its bar
    QVBoxLayout *body; // the page's content, under the bar
};

PageFrame buildPageFrame(QWidget *page, const QString &title, bool backArrow);
