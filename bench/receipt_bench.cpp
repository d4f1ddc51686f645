// Laying out a long receipt and decoding its preview. A receipt is built on
// the button press before the bytes go to the printer: aim under 1 ms.
#include "printing/escpos/escpos_preview.h"
#include "printing/receipt/receipt_layout.h"

#include <benchmark/benchmark.h>

namespace {

// An order whose receipt has about `lines` printed lines: every item takes
// three (name, variant, price line), the rest of the receipt 30 (the cut's
// feeds included).
Json longOrder(int lines)
{
    Json items = Json::array();
    for (int i = 0; i < (lines - 30) / 3; ++i) {
        items.push_back(
            { { "product",
                  { { "id", i }, { "name", "Kopi Susu Gula Aren " + std::to_string(i) } } },
                { "variant", { { "id", i }, { "name", "Besar, gula setengah" } } },
                { "price", 15000 + i }, { "qty", 2 }, { "subtotal", 30000 + 2 * i } });
    }
    return Json { { "order_number", "ORD-20240501-0007" }, { "order_time", "01 Mei 2024 14:05" },
        { "order_type", "Dine in" }, { "customer_name", "José Müller" },
        { "user", { { "first_name", "Sari" } } },
        { "company",
            { { "name", "Kopi Senja" }, { "format_receipt1", "Terima kasih atas kunjungan Anda" },
                { "format_receipt2", "IG @kopisenja" } } },
        { "outlet", { { "name", "Kemang" }, { "phone", "021-555-0199" } } },
        { "order_items", std::move(items) }, { "subtotal", 4500000 }, { "discount_amount", 0 },
        { "service_charge", 0 }, { "tax", 495000 }, { "total", 4995000 },
        { "cash_collected", 5000000 }, { "change", 5000 } };
}

void BM_BuildReceipt(benchmark::State &run)
{
    const Json order = longOrder(int(run.range(0)));
    qsizetype printedLines = 0;
    for (auto _ : run) {
        const ReceiptBuild build = buildReceipt(&order);
        benchmark::DoNotOptimize(build.bytes.data());
        printedLines = build.bytes.count('\n');
    }
    run.counters["lines"] = double(printedLines);
}
BENCHMARK(BM_BuildReceipt)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PreviewReceipt(benchmark::State &run)
{
    const Json order = longOrder(int(run.range(0)));
    const QByteArray bytes = buildReceipt(&order).bytes;
    for (auto _ : run) {
        const QList<PreviewLine> lines = previewLines(bytes);
        benchmark::DoNotOptimize(lines.data());
    }
    run.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PreviewReceipt)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PreviewText(benchmark::State &run)
{
    const Json order = longOrder(int(run.range(0)));
    const QList<PreviewLine> lines = previewLines(buildReceipt(&order).bytes);
    for (auto _ : run) {
        const QString text = previewText(lines);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_PreviewText)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
