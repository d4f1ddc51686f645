#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class QWidget;

// A modal alert drawn like every other dialog, inside the window on the
// dimmed barrier: a title, a text and a row of text buttons. Resolves to the
// index of the button pressed, or -1 when the dialog closed any other way
// (Esc, a click outside it, or its window going away).
// The content is named "alertDialog" and its buttons "alertButton<i>".
QCoro::Task<int> showAlertDialog(
    QWidget *parent, QString title, QString content, QStringList buttons);
