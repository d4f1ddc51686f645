// The receipt of well-formed orders whose texts and amounts come from the
// fuzzer: every one prints, in printable ASCII and our own commands, no line
// wider than the paper, ending in the cut.

#include "fuzz/fuzz_support.h"
#include "fuzz/receipt_check.h"
#include "printing/escpos/escpos_generator.h"
#include "printing/receipt/receipt_layout.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

constexpr std::size_t kLongestText = 80;
constexpr int kMostItems = 6;

// Any text, as the till holds it: valid UTF-8, since it passed through QString.
std::string text(FuzzedDataProvider &input)
{
    const std::string raw = input.ConsumeRandomLengthString(kLongestText);
    return toUtf8(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
}

// An amount as the back office may send it: mostly a whole number, now and
// then a fraction, a text or nothing.
Json amount(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return input.ConsumeFloatingPointInRange(-1e15, 1e15);
    case 1:
        return text(input);
    case 2:
        return nullptr;
    case 3:
        return input.ConsumeIntegral<std::uint64_t>();
    default:
        return input.ConsumeIntegral<std::int64_t>();
    }
}

Json named(FuzzedDataProvider &input)
{
    return { { "name", text(input) } };
}

Json item(FuzzedDataProvider &input)
{
    Json line = { { "product", named(input) } };
    if (input.ConsumeBool())
        line["variant"] = input.ConsumeBool() ? named(input) : Json(nullptr);
    line["price"] = amount(input);
    line["qty"] = amount(input);
    line["subtotal"] = amount(input);
    return line;
}

Json cashier(FuzzedDataProvider &input)
{
    return input.ConsumeBool() ? Json { { "first_name", text(input) } } : Json(nullptr);
}

Json orderType(FuzzedDataProvider &input)
{
    return input.ConsumeBool() ? Json(text(input)) : amount(input);
}

Json order(FuzzedDataProvider &input)
{
    Json order = Json::object();
    order["company"] = { { "name", text(input) }, { "format_receipt1", text(input) },
        { "format_receipt2", text(input) } };
    order["outlet"] = { { "name", text(input) }, { "phone", text(input) } };
    order["order_number"] = text(input);
    order["order_time"] = text(input);
    order["order_type"] = orderType(input);
    order["user"] = cashier(input);
    order["customer_name"] = text(input);
    for (const char *name : { "subtotal", "discount_amount", "service_charge", "tax", "total",
             "cash_collected", "change" })
        order[name] = amount(input);
    order["order_items"] = Json::array();
    for (int i = input.ConsumeIntegralInRange(0, kMostItems); i > 0; --i)
        order["order_items"].push_back(item(input));
    return order;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const Json built = order(input);
    const ReceiptBuild build = buildReceipt(&built);
    fuzz::require(
        build.outcome == ReceiptBuild::Outcome::Ready, "a well-formed order does not print");
    const int columns = EscPosGenerator::kColumns58mm;
    fuzz::checkPrinterBytes(build.bytes, columns, fuzz::Ending::Cut);
    fuzz::checkPreview(build.bytes, columns);
    return 0;
}
