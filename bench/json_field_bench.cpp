// Reading every element of a large back-office reply with "$.data[:]".
#include "ff/core/ff_util.h"

#include <benchmark/benchmark.h>

namespace {

// Builds the reply as a parsed tree, not text, so no benchmark here measures parsing. Three rows
// in a row share a product: rows 3, 4 and 5 all get product id "1", from i / 3.
Json makeReply(int count)
{
    Json data = Json::array();
    for (int i = 0; i < count; ++i)
        data.push_back({ { "id", std::to_string(i) }, { "sku", "899" + std::to_string(i) },
            { "product", { { "id", std::to_string(i / 3) }, { "price", 15000 } } } });
    return Json { { "data", std::move(data) } };
}

void BM_GetJsonFieldSlice(benchmark::State &run)
{
    // Built before the loop, so making the rows stays out of the measured time.
    const Json reply = makeReply(int(run.range(0)));
    for (auto _ : run) {
        // The list dies at the end of each pass, so freeing the copied elements is timed too.
        auto list = getJsonField(reply, QStringLiteral("$.data[:]"), true);
        benchmark::DoNotOptimize(list->size());
    }
}
BENCHMARK(BM_GetJsonFieldSlice)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same read without copying the elements.
void BM_GetJsonFieldNodesSlice(benchmark::State &run)
{
    const Json reply = makeReply(int(run.range(0)));
    for (auto _ : run) {
        auto nodes = getJsonFieldNodes(reply, QStringLiteral("$.data[:]"));
        benchmark::DoNotOptimize(nodes.size());
    }
}
// Keep this row count equal to the copying benchmark's, or their times no longer compare.
BENCHMARK(BM_GetJsonFieldNodesSlice)->Arg(50000)->Unit(benchmark::kMillisecond);

// Takes one field per row: the path stops at the row's own id and does not reach the id nested in
// its product.
void BM_GetJsonFieldIds(benchmark::State &run)
{
    const Json reply = makeReply(int(run.range(0)));
    for (auto _ : run) {
        auto ids = getJsonField(reply, QStringLiteral("$.data[:].id"));
        benchmark::DoNotOptimize(ids->size());
    }
}
BENCHMARK(BM_GetJsonFieldIds)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
