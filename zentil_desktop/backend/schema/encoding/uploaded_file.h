#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct FFUploadedFile {
    QString name;
    QByteArray bytes;
    std::optional<double> height;
    std::optional<double> width;
    std::optional<QString> blurHash;

    bool operator==(const FFUploadedFile &) const = default;
    // "FFUploadedFile(name: a.png, bytes: 3, height: null, width: null, blurHash: null,)".
    QString toString() const;
};
