/*
 * Converts typed values to text and back; the caller names the kind both ways, because the text
 * doesn't carry it. serializeParam and deserializeParam are the way in: they choose the single or
 * the list path, and the helpers below throw Failure on bad input, which these two catch, log and
 * turn into absent. A list is a JSON array holding the text of each element. parseWholeNumber and
 * decodeStructText report bad input as nullopt instead of throwing Failure, so records can call
 * them directly.
 */
#include "backend/schema/encoding/serialization_util.h"

#include "backend/schema/util/base_struct.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcSerialization, "zentil.serialization")

namespace {

using Failure = std::runtime_error;

// Gives a reference into the value itself, or throws when it holds another kind, so a mismatch
// between value and ParamType ends as a logged error in serializeParam.
template <typename T> const T &expect(const ParamValue &value)
{
    if (const T *v = std::get_if<T>(&value))
        return *v;
    throw Failure("the value does not have the requested kind");
}

// The shortest text that reads back as the same double: 2.0 comes out as "2" and gets ".0" added,
// 0.1 stays as it is, 1e+30 is left alone for its exponent, and nan and inf get no fraction.
QString numberText(double d)
{
    QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
    // Whole doubles keep a fraction so they read back as doubles.
    if (qIsFinite(d) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

Json optionalNumber(const std::optional<double> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

Json placeJson(const FFPlace &p)
{
    Json j = Json::object();
    // The coordinates are nested as one "lat,lng" text, the form parseLatLng splits, not as an
    // object.
    j["latLng"] = toUtf8(QString::number(p.latLng.latitude) + QLatin1Char(',')
        + QString::number(p.latLng.longitude));
    j["name"] = toUtf8(p.name);
    j["address"] = toUtf8(p.address);
    j["city"] = toUtf8(p.city);
    j["state"] = toUtf8(p.state);
    j["country"] = toUtf8(p.country);
    j["zipCode"] = toUtf8(p.zipCode);
    return j;
}

Json uploadedFileJson(const FFUploadedFile &f)
{
    Json bytes = Json::array();
    // The cast makes each byte a number from 0 to 255; where char is signed, byte 0xFF would
    // otherwise be written as -1.
    for (char c : f.bytes)
        bytes.push_back(quint8(c));
    Json j = Json::object();
    j["name"] = toUtf8(f.name);
    j["bytes"] = std::move(bytes);
    // Absent sizes are written as null, which memberNumber reads as absent again.
    j["height"] = optionalNumber(f.height);
    j["width"] = optionalNumber(f.width);
    j["blurHash"] = f.blurHash ? Json(toUtf8(*f.blurHash)) : Json(nullptr);
    return j;
}

// Gives nullopt for an absent value or a null record, and throws when the value doesn't match the
// kind. Int and Double are the exception: each also takes the other's number.
std::optional<QString> serializeOne(const ParamValue &value, ParamType kind)
{
    if (value.isAbsent())
        return std::nullopt;
    switch (kind) {
    case ParamType::Int:
        if (const double *d = std::get_if<double>(&value))
            return numberText(*d);
        return QString::number(expect<qint64>(value));
    case ParamType::Double:
        // A whole number under Double is written without a fraction: 3 gives "3", which
        // parseDouble still reads as 3.0.
        if (const qint64 *i = std::get_if<qint64>(&value))
            return QString::number(*i);
        return numberText(expect<double>(value));
    case ParamType::String:
        return expect<QString>(value);
    case ParamType::Bool:
        return expect<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
    case ParamType::DateTime:
        // Milliseconds since the epoch keep the instant but not the time zone; reading gives the
        // same instant in local time.
        return QString::number(expect<QDateTime>(value).toMSecsSinceEpoch());
    case ParamType::DateTimeRange: {
        const auto &r = expect<DateTimeRange>(value);
        return QString::number(r.start.toMSecsSinceEpoch()) + QLatin1Char('|')
            + QString::number(r.end.toMSecsSinceEpoch());
    }
    case ParamType::LatLng: {
        const auto &l = expect<LatLng>(value);
        return QString::number(l.latitude) + QLatin1Char(',') + QString::number(l.longitude);
    }
    case ParamType::Color:
        return cssColorText(expect<CssColor>(value));
    case ParamType::FFPlace:
        return toQString(placeJson(expect<FFPlace>(value)).dump());
    case ParamType::FFUploadedFile:
        return toQString(uploadedFileJson(expect<FFUploadedFile>(value)).dump());
    case ParamType::JSON:
        return toQString(expect<Json>(value).dump());
    case ParamType::DataStruct: {
        const RecordPtr *record = std::get_if<RecordPtr>(&value);
        if (!record || !*record)
            return std::nullopt;
        return (*record)->serialize();
    }
    }
    // Every ParamType returns above; the compiler still needs a result for a value outside the
    // enum.
    return std::nullopt;
}

// Each element's text becomes a JSON string, so the whole numbers 1 and 2 give ["1","2"]. Absent
// elements are left out, so positions can shift, and one element of the wrong kind throws and
// fails the whole list. An empty list gives [], which differs from an absent one.
std::optional<QString> serializeList(const ParamValue &value, ParamType kind)
{
    if (value.isAbsent())
        return std::nullopt;
    Json texts = Json::array();
    for (const ParamValue &element : expect<ParamList>(value)) {
        if (auto text = serializeOne(element, kind))
            texts.push_back(toUtf8(*text));
    }
    return toQString(texts.dump());
}

// Also reads the nan and inf that numberText can write.
double parseDouble(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        throw Failure("not a number: invalid double");
    return d;
}

// Throws where a single DateTime would just be absent, so one bad end fails the whole range.
qint64 parseMillis(const QString &text)
{
    const auto ms = parseWholeNumber(text);
    if (!ms)
        throw Failure("not a whole number of milliseconds");
    return *ms;
}

Json parseJsonOrFail(const QString &text)
{
    auto json = parseJson(text);
    if (!json)
        throw Failure("the text is not valid JSON");
    return std::move(*json);
}

// A missing member and a null one both read as a null string.
QString memberText(const Json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    return jsonText(&*it);
}

// A member of another type counts as absent, even a number written as a string.
std::optional<double> memberNumber(const Json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

// Fails in two ways: without exactly two parts it gives nullopt, which is not logged, while a part
// that is not a number throws.
std::optional<LatLng> parseLatLng(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    return LatLng { parseDouble(parts[0]), parseDouble(parts[1]) };
}

FFPlace parsePlace(const QString &text)
{
    const Json j = parseJsonOrFail(text);
    if (!j.is_object())
        throw Failure("a place must be a JSON object");
    FFPlace place;
    // Text such as "5" has one part and leaves the place at 0,0; "a,b" throws and fails the whole
    // place.
    if (j.contains("latLng") && !j["latLng"].is_null())
        place.latLng = parseLatLng(memberText(j, "latLng")).value_or(LatLng {});
    place.name = memberText(j, "name");
    place.address = memberText(j, "address");
    place.city = memberText(j, "city");
    place.state = memberText(j, "state");
    place.country = memberText(j, "country");
    place.zipCode = memberText(j, "zipCode");
    return place;
}

// One byte of a stored file: the low eight bits of the number, as ever. A
// fraction no int can hold has no such bits (converting it is undefined), so
// the file fails to decode instead.
char fileByte(const Json &number)
{
    // Written as a negated "less than" so that NaN, for which comparisons are false, is refused
    // too.
    if (number.is_number_float() && !(std::fabs(number.get<double>()) < 2147483648.0))
        throw Failure("a byte of the file is out of range");
    // Keeps the low byte: 300 is 0x12C, so 0x2C, or 44, is stored.
    return char(number.get<int>());
}

FFUploadedFile parseUploadedFile(const QString &text)
{
    const Json j = parseJsonOrFail(text);
    if (!j.is_object())
        throw Failure("an uploaded file must be a JSON object");
    FFUploadedFile file;
    file.name = memberText(j, "name");
    // Missing bytes, or bytes that are not an array, leave the file empty; an out-of-range number
    // inside the array fails the whole file.
    if (auto it = j.find("bytes"); it != j.end() && it->is_array()) {
        for (const Json &b : *it)
            file.bytes.append(fileByte(b));
    }
    file.height = memberNumber(j, "height");
    file.width = memberNumber(j, "width");
    if (auto it = j.find("blurHash"); it != j.end() && it->is_string())
        file.blurHash = jsonText(&*it);
    return file;
}

// Bad text ends in one of two ways, and the choice matters in lists. Int, DateTime and a wrong
// number of parts give absent without a log line, so a list just drops the element. Double, Color,
// FFPlace, FFUploadedFile and JSON throw, so one bad element fails the whole list.
ParamValue deserializeOne(const QString &text, ParamType kind, const StructBuilder &builder)
{
    switch (kind) {
    case ParamType::Int:
        if (auto n = parseWholeNumber(text))
            return *n;
        return {};
    case ParamType::Double:
        return parseDouble(text);
    case ParamType::String:
        return text;
    case ParamType::Bool:
        // Just the exact text "true" counts; "TRUE", "1" and empty text read as false, not as
        // absent.
        return text == QLatin1String("true");
    case ParamType::DateTime:
        if (auto ms = parseWholeNumber(text))
            return QDateTime::fromMSecsSinceEpoch(*ms);
        return {};
    case ParamType::DateTimeRange: {
        const QStringList parts = text.split(QLatin1Char('|'));
        if (parts.size() != 2)
            return {};
        return DateTimeRange { QDateTime::fromMSecsSinceEpoch(parseMillis(parts[0])),
            QDateTime::fromMSecsSinceEpoch(parseMillis(parts[1])) };
    }
    case ParamType::LatLng:
        if (auto l = parseLatLng(text))
            return *l;
        return {};
    case ParamType::Color:
        if (auto c = parseCssColor(text))
            return *c;
        throw Failure("not a CSS colour");
    case ParamType::FFPlace:
        return parsePlace(text);
    case ParamType::FFUploadedFile:
        return parseUploadedFile(text);
    case ParamType::JSON:
        return parseJsonOrFail(text);
    case ParamType::DataStruct: {
        // The builder is what picks the record class, so without one there is nothing to build and
        // the value is absent.
        if (!builder)
            return {};
        auto object = decodeStructText(text);
        if (!object)
            return {};
        return builder(*object);
    }
    }
    return {};
}

ParamValue deserializeList(const QString &text, ParamType kind, const StructBuilder &builder)
{
    const Json array = parseJsonOrFail(text);
    if (!array.is_array())
        throw Failure("a list must be a JSON array");
    ParamList values;
    for (const Json &element : array) {
        // The elements are normally strings made by serializeList; jsonText gives back the text
        // that deserializeOne expects for the kind.
        ParamValue v = deserializeOne(jsonText(&element), kind, builder);
        if (!v.isAbsent())
            values.push_back(std::move(v));
    }
    return values;
}

} // namespace

// The result nullopt can mean an absent value or a failed one; just the log tells them apart.
std::optional<QString> serializeParam(const ParamValue &value, ParamType kind, bool isList)
{
    try {
        return isList ? serializeList(value, kind) : serializeOne(value, kind);
    } catch (const std::exception &e) {
        qCWarning(lcSerialization).noquote() << "Error serializing parameter:" << e.what();
        return std::nullopt;
    }
}

ParamValue deserializeParam(const std::optional<QString> &text, ParamType kind,
    const StructBuilder &structBuilder, bool isList)
{
    // No text is absent, but empty text is still read by kind: as a String it gives an empty
    // string, as a Double it fails.
    if (!text)
        return {};
    try {
        return isList ? deserializeList(*text, kind, structBuilder)
                      : deserializeOne(*text, kind, structBuilder);
    } catch (const std::exception &e) {
        logDeserializeError(QString::fromUtf8(e.what()));
        return {};
    }
}

std::optional<qint64> parseWholeNumber(QStringView text)
{
    text = text.trimmed();
    // One optional sign, then ASCII digits only: the number reader alone
    // would let other forms through.
    const bool signed_ = text.startsWith(u'+') || text.startsWith(u'-');
    const QStringView digits = signed_ ? text.mid(1) : text;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // all_of is true for an empty range, so the emptiness check is what stops a lone "-" or blank
    // text here.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    bool ok = false;
    // The sign stays with the digits for "-": the lowest number has no positive twin.
    const qint64 n = (text.startsWith(u'-') ? text : digits).toLongLong(&ok, 10);
    // With the form already checked, what fails here is overflow: 9223372036854775808 is one past
    // the largest qint64, while the same digits with "-" just fit.
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<Json> decodeStructText(const QString &text)
{
    auto json = parseJson(text);
    if (!json) {
        logDeserializeError(QStringLiteral("the stored record is not valid JSON"));
        return std::nullopt;
    }
    if (json->is_null())
        return Json::object();
    if (!json->is_object()) {
        logDeserializeError(QStringLiteral("the stored record is not a JSON object"));
        return std::nullopt;
    }
    return json;
}

void logDeserializeError(const QString &error)
{
    qCWarning(lcSerialization).noquote() << "Error deserializing parameter:" << error;
}
