// Adding a scanned code to the cart: the cost must not grow with the catalogue.
#include "actions/actions.h"
#include "app_state.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AddScannedCodeToCart(benchmark::State &run)
{
    const int catalogueSize = int(run.range(0));
    FFAppState state;
    state.setItemLists(bench_support::makeCatalogue(catalogueSize));
    state.setCompany(CompanyStruct({ .tax = 11, .serviceCharge = 5 }));
    QStringList codes;
    for (int i = 0; i < 20; ++i)
        codes << state.itemLists()[(i * 7919) % catalogueSize].sku();
    (void)state.findItemBySku(codes[0]); // the index is built once per catalogue
    qsizetype n = 0;
    for (auto _ : run) {
        if (n % 40 == 0)
            state.setCartItemsState({});
        const AddToCart added = addScannedCodeToCart(state, codes[n++ % codes.size()]);
        recalculateTotals(state);
        benchmark::DoNotOptimize(added);
    }
    run.counters["lines"] = double(state.CartItemsState().size());
}
BENCHMARK(BM_AddScannedCodeToCart)->Arg(100)->Arg(100000);

} // namespace
