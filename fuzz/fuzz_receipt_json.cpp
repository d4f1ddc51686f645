// The receipt of an arbitrary JSON document taken for an order. Whatever it
// holds, the receipt is either refused with a reason or made of printable
// ASCII and our own commands, no line wider than the paper, ending in the cut.

#include "fuzz/fuzz_support.h"
#include "fuzz/receipt_check.h"
#include "printing/escpos/escpos_generator.h"
#include "printing/receipt/receipt_layout.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<Json> order = parseJson(fuzz::bytes(data, size));
    const ReceiptBuild build = buildReceipt(order ? &*order : nullptr);
    if (build.outcome != ReceiptBuild::Outcome::Ready) {
        fuzz::require(build.bytes.isEmpty(), "a refused receipt has bytes");
        fuzz::require(!build.error.isEmpty(), "a refused receipt gives no reason");
        return 0;
    }
    const int columns = EscPosGenerator::kColumns58mm;
    fuzz::checkPrinterBytes(build.bytes, columns, fuzz::Ending::Cut);
    fuzz::checkPreview(build.bytes, columns);
    return 0;
}
