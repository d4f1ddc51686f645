/*
 * Encodes and decodes the varints, numbers and texts from which the record templates are built.
 */
#include "sale/compact_records.h"

namespace compact {

void Writer::varint(quint64 value)
{
    while (value >= 0x80) {
        // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
        // AC 02.
        out_.append(char(value & 0x7f | 0x80));
        value >>= 7;
    }
    out_.append(char(value));
}

void Writer::number(qint64 value)
{
    // Zigzag: small negative numbers stay as short as small positive ones.
    varint((quint64(value) << 1) ^ quint64(value >> 63));
}

void Writer::text(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    varint(quint64(utf8.size()));
    out_.append(utf8);
}

bool Reader::varint(quint64 &value)
{
    value = 0;
    for (int shift = 0; shift < 64 && at_ != end_; shift += 7) {
        const auto byte = quint8(*at_++);
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

bool Reader::number(qint64 &value)
{
    quint64 zigzag = 0;
    if (!varint(zigzag))
        return false;
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
    value = qint64(zigzag >> 1) ^ -qint64(zigzag & 1);
    return true;
}

bool Reader::textBytes(QByteArrayView &bytes)
{
    quint64 size = 0;
    // Compares with the bytes left before at_ moves, so an oversized length cannot carry it past
    // the end.
    if (!varint(size) || size > quint64(end_ - at_))
        return false;
    bytes = QByteArrayView(at_, qsizetype(size));
    at_ += size;
    return true;
}

} // namespace compact
