#pragma once

#include "backend/schema/structs/items_struct.h"
#include "store/encrypted_store.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace bench_support {

// A catalogue shaped like the back office's: every third item has a variant.
inline QList<ItemsStruct> makeCatalogue(int count)
{
    QList<ItemsStruct> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        ItemsStruct item({ .id = QString::number(i),
            .sku = QStringLiteral("899%1").arg(i, 10, 10, QLatin1Char('0')),
            .image = QStringLiteral("4f6c2a1e-%1").arg(i),
            .product = ProductsStruct({ .id = QString::number(i / 3),
                .name = QStringLiteral("Kopi Susu Gula Aren %1").arg(i),
                .price = 15000 + i,
                .orderType1Price = 16000,
                .orderType2Price = 17000,
                .cost = 9000 }) });
        if (i % 3 == 0)
            item.setVariant(VariantsStruct({ .id = QString::number(i),
                .name = QStringLiteral("Besar"),
                .price = 18000,
                .cost = 10000 }));
        items << item;
    }
    return items;
}

// This VM is noisy: the median shows the usual case.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Repeated, with each figure's minimum, median and maximum over the
// repetitions: scripts/bench interleaves the repetitions of every size at
// random, so neither noise nor the order of the sizes decides a ratio.
inline benchmark::internal::Benchmark *withSpread(
    benchmark::internal::Benchmark *bench, int repetitions = 9)
{
    return bench->Repetitions(repetitions)
        ->ComputeStatistics("min",
            [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max",
            [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}

inline std::shared_ptr<EncryptedStore> openStore(const QString &dir)
{
    EncryptedStore::Options options;
    options.dataDir = dir;
    return QCoro::waitFor(EncryptedStore::open(options));
}

} // namespace bench_support
