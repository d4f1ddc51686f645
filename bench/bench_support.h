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

// A key shaped like the back office's UUIDs, the same for the same seed.
inline QString uuidLike(int kind, int i)
{
    return QStringLiteral("%1-%2-4%3-9%4-%5")
        .arg(quint32(i * 2654435761u ^ kind), 8, 16, QLatin1Char('0'))
        .arg(kind, 4, 16, QLatin1Char('0'))
        .arg(i % 4096, 3, 16, QLatin1Char('0'))
        .arg(i / 4096 % 4096, 3, 16, QLatin1Char('0'))
        .arg(qint64(i) * 40503 + kind, 12, 16, QLatin1Char('0'));
}

// A catalogue as the back office sends a large shop's: UUID keys, every
// price of the product, a third of the items a variant of three sizes.
inline QList<ItemsStruct> makeShopCatalogue(int count)
{
    static const QStringList foods = { "Kopi Susu", "Es Teh", "Nasi Goreng", "Mie Ayam",
        "Roti Bakar", "Keripik", "Sambal", "Kecap", "Sabun Mandi", "Minyak Goreng" };
    static const QStringList sizes = { "Kecil", "Sedang", "Besar" };
    QList<ItemsStruct> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int product = i / 3;
        const qint64 price = 5000 + 500 * (product % 40);
        ItemsStruct item({ .id = uuidLike(1, i),
            .sku = QStringLiteral("899%1").arg(i, 10, 10, QLatin1Char('0')),
            .product = ProductsStruct({ .id = uuidLike(2, product),
                .name = QStringLiteral("%1 %2").arg(foods[product % foods.size()]).arg(product),
                .image = uuidLike(3, product % 50),
                .price = price,
                .orderType1Price = price,
                .orderType2Price = price,
                .orderType3Price = price + 1000,
                .orderType4Price = price + 1000,
                .orderType5Price = price + 1000,
                .cost = price * 6 / 10 }) });
        if (product % 3 == 0)
            item.setVariant(VariantsStruct({ .id = uuidLike(4, i),
                .name = sizes[i % 3],
                .price = price + 2000 * (i % 3),
                .orderType1Price = price + 2000 * (i % 3),
                .orderType2Price = price + 2000 * (i % 3),
                .orderType3Price = price + 2000 * (i % 3) + 1000,
                .orderType4Price = price + 2000 * (i % 3) + 1000,
                .orderType5Price = price + 2000 * (i % 3) + 1000,
                .cost = (price + 2000 * (i % 3)) * 6 / 10 }));
        items << item;
    }
    return items;
}

// The size of a catalogue as the JSON the back office sends ("data" only).
inline qint64 jsonBytesOf(const QList<ItemsStruct> &items)
{
    qint64 bytes = 2; // the brackets
    for (const ItemsStruct &item : items)
        bytes += qint64(item.toMap().dump().size()) + 1;
    return bytes;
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

// The same with nine repetitions, for BENCHMARK(...)->Apply(bench_support::spread).
inline void spread(benchmark::internal::Benchmark *bench)
{
    withSpread(bench);
}

inline std::shared_ptr<EncryptedStore> openStore(const QString &dir)
{
    EncryptedStore::Options options;
    options.dataDir = dir;
    return QCoro::waitFor(EncryptedStore::open(options));
}

} // namespace bench_support
