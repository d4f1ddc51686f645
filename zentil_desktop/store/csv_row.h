#pragma once

#include <QString>
#include <QStringList>

// The one-row CSV form in which lists are stored: comma-separated fields, a
// field holding a comma, a double quote or CR LF written in double quotes
// with inner quotes doubled. No line end is appended.
QString writeCsvRow(const QStringList &fields);

// The first row of a CSV text. Quoted fields may hold commas, line ends and
// doubled quotes; malformed input is read as far as it goes. Every field
// comes back exactly as written ("007" stays "007").
QStringList readCsvRow(QStringView text);
