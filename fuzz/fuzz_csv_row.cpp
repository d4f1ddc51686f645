// The one-row CSV form of stored lists, and the text forms of page
// parameters (serializeParam / deserializeParam), on arbitrary text. A row
// read and written again must read back the same fields; a parameter that
// decodes must, once written, decode to a value that writes the same text.

#include "backend/schema/encoding/serialization_util.h"
#include "backend/schema/structs/order_detail_struct.h"
#include "fuzz/fuzz_support.h"
#include "store/csv_row.h"

namespace {

using fuzz::require;

constexpr ParamType kKinds[]
    = { ParamType::Int, ParamType::Double, ParamType::String, ParamType::Bool, ParamType::DateTime,
          ParamType::DateTimeRange, ParamType::LatLng, ParamType::Color, ParamType::FFPlace,
          ParamType::FFUploadedFile, ParamType::JSON, ParamType::DataStruct };

void checkCsvRow(const QString &text)
{
    const QStringList fields = readCsvRow(text);
    require(!fields.isEmpty(), "a row read without a single field");
    const QString row = writeCsvRow(fields);
    require(readCsvRow(row) == fields, "a row written again reads other fields");
}

RecordPtr orderDetail(const Json &map)
{
    return std::make_shared<const OrderDetailStruct>(OrderDetailStruct::fromSerializableMap(map));
}

void checkParam(const QString &text, ParamType kind, bool isList)
{
    const ParamValue value = deserializeParam(text, kind, orderDetail, isList);
    if (value.isAbsent())
        return;
    const std::optional<QString> written = serializeParam(value, kind, isList);
    require(written.has_value(), "a decoded parameter does not write");
    const ParamValue again = deserializeParam(written, kind, orderDetail, isList);
    require(!again.isAbsent(), "a written parameter does not decode");
    require(serializeParam(again, kind, isList) == written, "a parameter writes other text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::utf8Text(data, size);
    checkCsvRow(text);
    for (const ParamType kind : kKinds) {
        checkParam(text, kind, false);
        checkParam(text, kind, true);
    }
    return 0;
}
