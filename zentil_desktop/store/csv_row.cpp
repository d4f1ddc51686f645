#include "store/csv_row.h"

namespace {

bool needsQuotes(const QString &field)
{
    return field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1String("\r\n"));
}

bool isRowEnd(QStringView text, qsizetype i)
{
    return text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
}

// Reads a quoted field starting after its opening quote; returns the index
// just past the closing quote (or the end of text when it never closes).
qsizetype readQuoted(QStringView text, qsizetype i, QString &field)
{
    while (i < text.size()) {
        const qsizetype quote = text.indexOf(QLatin1Char('"'), i);
        if (quote < 0) {
            field += text.mid(i);
            return text.size();
        }
        field += text.mid(i, quote - i);
        if (quote + 1 < text.size() && text[quote + 1] == QLatin1Char('"')) {
            field += QLatin1Char('"');
            i = quote + 2;
            continue;
        }
        return quote + 1;
    }
    return i;
}

} // namespace

QString writeCsvRow(const QStringList &fields)
{
    QString row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += QLatin1Char(',');
        const QString &field = fields[i];
        if (needsQuotes(field)) {
            QString escaped = field;
            escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
            row += QLatin1Char('"') + escaped + QLatin1Char('"');
        } else {
            row += field;
        }
    }
    return row;
}

QStringList readCsvRow(QStringView text)
{
    QStringList fields;
    QString field;
    qsizetype i = 0;
    while (true) {
        if (i < text.size() && text[i] == QLatin1Char('"')) {
            i = readQuoted(text, i + 1, field);
            // Text between a closing quote and the next separator is kept as is.
        }
        while (i < text.size() && text[i] != QLatin1Char(',') && !isRowEnd(text, i))
            field += text[i++];
        fields << field;
        field.clear();
        if (i >= text.size() || isRowEnd(text, i))
            break;
        ++i; // the comma
    }
    return fields;
}
