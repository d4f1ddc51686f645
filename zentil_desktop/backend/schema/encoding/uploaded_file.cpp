/*
 * Formats an uploaded file as one line of text, giving the byte count in place of the bytes and
 * "null" for an absent height, width or blurHash.
 */
#include "backend/schema/encoding/uploaded_file.h"

namespace {

QString orNull(const std::optional<double> &v)
{
    return v ? QString::number(*v) : QStringLiteral("null");
}

} // namespace

QString FFUploadedFile::toString() const
{
    return QStringLiteral(
        "FFUploadedFile(name: %1, bytes: %2, height: %3, width: %4, blurHash: %5,)")
        .arg(name)
        .arg(bytes.size())
        .arg(orNull(height), orNull(width), blurHash.value_or(QStringLiteral("null")));
}
