#pragma once

#include <functional>

class QWidget;

// What the cashier sees, written as JSON for tests that drive the real
// window from outside (X input on a virtual display). Only when the
// environment names a file in ZENTIL_SCREEN_DUMP: then every 200 ms the
// file is replaced whole (written beside it, then renamed) with the
// visible widgets of every shown window (name, class, text, geometry,
// enabled, focus, whether a button is busy, the rows a list shows), the
// focused widget, the open dialogs, the notification bars and the current
// page. Texts of hidden fields (PINs, passwords) are written as "***".
// Without the variable nothing is set up.
void dumpScreenIfAsked(QWidget &root, std::function<QWidget *()> currentPage);
