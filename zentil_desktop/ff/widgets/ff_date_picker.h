#pragma once

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

// The days a picker offers and the one it starts on.
struct DatePickerRange {
    QDate first { 1900, 1, 1 };
    QDate last { 2050, 1, 1 };
    QDate initial = QDate::currentDate();
};

// A calendar in a dialog over the window of `context`, its header in the
// theme's primary colour showing the day under the cursor. Resolves with the
// day chosen ("OK", Enter or a double click), or none when closed without
// one ("Batal", Esc or a click outside). The calendar is named "datePicker".
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, DatePickerRange range = {});
