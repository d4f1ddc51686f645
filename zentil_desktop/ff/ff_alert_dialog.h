#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class QWidget;

// A modal alert: a title, a text and a row of text buttons. Resolves to the
// index of the button pressed, or -1 when the dialog closed any other way
// (Esc, the window's close button, or its parent going away).
// The dialog is named "alertDialog" and its buttons "alertButton<i>".
QCoro::Task<int> showAlertDialog(
    QWidget *parent, QString title, QString content, QStringList buttons);
