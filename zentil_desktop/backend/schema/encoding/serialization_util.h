#pragma once

#include "backend/schema/encoding/lat_lng.h"
#include "backend/schema/encoding/place.h"
#include "backend/schema/encoding/uploaded_file.h"
#include "ff/core/json.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class BaseStruct;

// The kind of a serialised value.
enum class ParamType {
    Int,
    Double,
    String,
    Bool,
    DateTime,
    DateTimeRange,
    LatLng,
    Color,
    FFPlace,
    FFUploadedFile,
    JSON,
    DataStruct,
};

struct DateTimeRange {
    QDateTime start;
    QDateTime end;
    bool operator==(const DateTimeRange &) const = default;
};

// An sRGB colour with alpha, written and read in CSS notation.
struct CssColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 alpha = 255;
    bool operator==(const CssColor &) const = default;
};

using RecordPtr = std::shared_ptr<const BaseStruct>;
struct ParamValue;
using ParamList = std::vector<ParamValue>;

// One value of any serialisable kind; std::monostate is "absent".
struct ParamValue
    : std::variant<std::monostate, qint64, double, QString, bool, QDateTime, DateTimeRange, LatLng,
          CssColor, FFPlace, FFUploadedFile, Json, RecordPtr, ParamList> {
    using variant::variant;
    bool isAbsent() const { return std::holds_alternative<std::monostate>(*this); }
};

using StructBuilder = std::function<RecordPtr(const Json &)>;

// Never raises: an internal failure is logged as "Error serializing parameter: "
// or "Error deserializing parameter: " and yields absent.
std::optional<QString> serializeParam(const ParamValue &value, ParamType kind, bool isList = false);
ParamValue deserializeParam(const std::optional<QString> &text, ParamType kind,
    const StructBuilder &structBuilder = {}, bool isList = false);

// The building blocks the records use directly on their hot path.
// A whole decimal number with an optional sign, surrounding blanks ignored.
std::optional<qint64> parseWholeNumber(QStringView text);
// A record's stored text: a JSON object, or null read as an empty object.
// Anything else is logged as a deserializing error and yields absent.
std::optional<Json> decodeStructText(const QString &text);
void logDeserializeError(const QString &error);

QString cssColorText(const CssColor &color);
std::optional<CssColor> parseCssColor(const QString &text);
