// The catalogue's compact form: every item comes back as it went in, fields
// absent stay absent, a damaged form is refused, and SKUs are found exactly.
#include "sale/catalogue.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Six items that strain the form in different ways. Their order counts: other tests expect AIR-001
// at index 1 and cut the form between items.
QList<ItemsStruct> sampleItems()
{
    return {
        ItemsStruct({ .id = "0b9f5c1e-4a51-4c5e-9c39-6f0f3b1d2a10",
            .sku = "KPS-001",
            .image = "f1",
            .product = ProductsStruct({ .id = "p1",
                .name = "Kopi \"Susu\", Aren",
                .price = 22000,
                .orderType1Price = 23000,
                .cost = 9000 }),
            .variant = VariantsStruct({ .id = "v1", .name = "Besar", .orderType2Price = 25000 }) }),
        // No variant; a product that names only a price.
        ItemsStruct({ .id = "2", .sku = "AIR-001", .product = ProductsStruct({ .price = 4000 }) }),
        // Texts that are empty but present, beside ones that are absent.
        ItemsStruct({ .id = "", .sku = "", .product = ProductsStruct({ .name = "" }) }),
        // Numbers at the ends of their range, and below zero.
        ItemsStruct({ .sku = "EXT-1",
            .product = ProductsStruct({ .price = std::numeric_limits<qint64>::max(),
                .orderType5Price = std::numeric_limits<qint64>::min(),
                .cost = -1 }) }),
        ItemsStruct({ .sku = "Gula–Jawa ☕", .product = ProductsStruct({ .name = "Gula Jawa 🍬" }) }),
        ItemsStruct(),
    };
}

TEST(Catalogue, EveryItemComesBackAsItWentIn)
{
    // Three ways of reading are held against the same input: the whole list, access by index and
    // iteration.
    const QList<ItemsStruct> items = sampleItems();
    const Catalogue catalogue(items);
    ASSERT_EQ(catalogue.size(), items.size());
    EXPECT_EQ(catalogue.toList(), items);
    // Equality reads absent fields as their defaults: presence is checked apart.
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An absent SKU and an empty one compare equal, so a form that mixed them up would pass
        // the list comparison above.
        const ItemsStruct back = catalogue.at(i);
        EXPECT_EQ(back.hasSku(), items[i].hasSku()) << i;
        EXPECT_EQ(back.hasProduct(), items[i].hasProduct()) << i;
        EXPECT_EQ(back.hasVariant(), items[i].hasVariant()) << i;
        EXPECT_EQ(back.product().hasPrice(), items[i].product().hasPrice()) << i;
        EXPECT_EQ(back.variant().hasPrice(), items[i].variant().hasPrice()) << i;
        EXPECT_EQ(back.product().hasName(), items[i].product().hasName()) << i;
    }
    qsizetype seen = 0;
    for (const ItemsStruct &item : catalogue)
        EXPECT_EQ(item, items[seen++]);
    // The loop compares only what the iterator yields; the count catches one that stops early.
    EXPECT_EQ(seen, items.size());
}

TEST(Catalogue, TheStoredFormReadsBackToTheSameCatalogue)
{
    const Catalogue catalogue(sampleItems());
    const std::optional<Catalogue> back = Catalogue::fromBytes(catalogue.bytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, catalogue);
    EXPECT_EQ(back->toList(), sampleItems());
    // A lookup on the catalogue read back shows that searching works there too, not just reading
    // in order.
    EXPECT_EQ(back->findSku("AIR-001"), 1);
}

TEST(Catalogue, AnEmptyCatalogueHasAFormToo)
{
    const Catalogue empty;
    EXPECT_TRUE(empty.isEmpty());
    // With no items even the empty SKU finds nothing, while in a filled catalogue it finds an item
    // without SKU.
    EXPECT_EQ(empty.findSku(""), std::nullopt);
    const std::optional<Catalogue> back = Catalogue::fromBytes(empty.bytes());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEmpty());
}

// A form cut anywhere is refused, or (cut between two items) reads as the
// items before the cut: never a half item.
TEST(Catalogue, ACutFormIsRefusedOrReadsAsTheItemsBeforeTheCut)
{
    const QList<ItemsStruct> items = sampleItems();
    const QByteArray bytes = Catalogue(items).bytes();
    int readable = 0;
    // Tries each length from 0 up to one byte short of the whole, so no cut can hold all six
    // items.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        const std::optional<Catalogue> cut = Catalogue::fromBytes(bytes.first(length));
        if (!cut)
            continue;
        ++readable;
        // ASSERT, since first() on the next line needs a size within the list.
        ASSERT_LT(cut->size(), items.size()) << length;
        EXPECT_EQ(cut->toList(), items.first(cut->size())) << length;
    }
    // The bare header, and a cut after each whole item but the last.
    EXPECT_EQ(readable, items.size());
}

TEST(Catalogue, AnotherFormIsRefused)
{
    QByteArray bytes = Catalogue(sampleItems()).bytes();
    EXPECT_FALSE(Catalogue::fromBytes(QByteArray()));
    // Quoted JSON text, which is not this form, must give no catalogue instead of a wrong one.
    EXPECT_FALSE(Catalogue::fromBytes(QByteArray("\"{\"\"sku\"\":\"\"A\"\"}\"")));
    // The rest stays intact, so the changed version alone must cause the refusal.
    bytes[7] = '2'; // the form's version
    EXPECT_FALSE(Catalogue::fromBytes(bytes));
}

// A SKU to look up and the index expected for it; nullopt when it must not be found.
struct SkuCase {
    const char *name;
    QString sku;
    std::optional<qsizetype> found;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const SkuCase &c, std::ostream *out)
{
    *out << c.name;
}

class CatalogueSku : public ::testing::TestWithParam<SkuCase> { };

// Exact and case-sensitive; the first item with a SKU is the one found.
TEST_P(CatalogueSku, IsFoundExactly)
{
    const Catalogue catalogue({ ItemsStruct({ .id = "a", .sku = "KPS-001" }),
        ItemsStruct({ .id = "b", .sku = "kps-001" }), ItemsStruct({ .id = "c", .sku = "KPS-001" }),
        ItemsStruct({ .id = "d", .sku = "Gula–Jawa ☕" }), ItemsStruct({ .id = "e" }) });
    EXPECT_EQ(catalogue.findSku(GetParam().sku), GetParam().found);
}

// "KPS-001" stands at 0 and 2 and gives 0. A prefix of it and the same SKU with a space behind are
// misses. The empty SKU gives 4, the item that has none.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueSku,
    ::testing::Values(SkuCase { "first of two", "KPS-001", 0 },
        SkuCase { "other case", "kps-001", 1 }, SkuCase { "not unicode-folded", "Gula–Jawa ☕", 3 },
        SkuCase { "no such", "KPS-00", std::nullopt },
        SkuCase { "a space more", "KPS-001 ", std::nullopt },
        SkuCase { "empty is an item without SKU", "", 4 }));

TEST(Catalogue, ManyItemsAreEachFoundByTheirSku)
{
    QList<ItemsStruct> items;
    // SKUs are 899 and the number padded to ten digits, so 7 becomes 8990000000007. They share
    // long prefixes, which a lookup has to tell apart.
    for (int i = 0; i < 20000; ++i)
        items << ItemsStruct({ .id = QString::number(i),
            .sku = QStringLiteral("899%1").arg(i, 10, 10, QLatin1Char('0')),
            .product
            = ProductsStruct({ .name = QStringLiteral("Barang %1").arg(i), .price = i }) });
    const Catalogue catalogue(items);
    // ASSERT stops at the first miss instead of printing up to 20000 of them.
    for (int i = 0; i < items.size(); ++i)
        ASSERT_EQ(catalogue.findSku(items[i].sku()), i);
    // The byte accessors read one field at an index and must agree with the item put in there.
    EXPECT_EQ(catalogue.productNameBytesAt(12345), "Barang 12345");
    EXPECT_EQ(catalogue.skuBytesAt(7), "8990000000007");
    EXPECT_EQ(catalogue.idBytesAt(7), "7");
    EXPECT_EQ(catalogue.at(19999).product().price(), 19999);
}

} // namespace

namespace {

ItemsStruct priced(const QString &id, const QString &sku, qint64 price)
{
    return ItemsStruct({ .id = id, .sku = sku, .product = ProductsStruct({ .price = price }) });
}

// Items to replace or add, ids to remove, and the full list expected afterwards, in order.
struct ChangeCase {
    const char *name;
    QList<ItemsStruct> changed;
    QSet<QString> removed;
    QList<ItemsStruct> expected;
};

void PrintTo(const ChangeCase &c, std::ostream *out)
{
    *out << c.name;
}

class CatalogueChanges : public ::testing::TestWithParam<ChangeCase> { };

// What a refresh of only the changed items makes of the catalogue.
TEST_P(CatalogueChanges, MakeTheCatalogueTheChangesDescribe)
{
    // The fourth item has no id, so no change or removal here names it and it is in every expected
    // list.
    const Catalogue before({ priced("1", "A", 100), priced("2", "B", 200), priced("3", "C", 300),
        ItemsStruct({ .sku = "tanpa-id" }) });
    const Catalogue after = before.withChanges(GetParam().changed, GetParam().removed);
    EXPECT_EQ(after.toList(), GetParam().expected);
    // A catalogue changed in part must equal one built afresh, so refreshes leave no trace in the
    // form.
    EXPECT_EQ(after, Catalogue(GetParam().expected)) << "the same form as one made whole";
    // SKUs are unique in each expected list, so each must lead back to its own index; a lookup
    // left from before the change would fail here.
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after.findSku(after.at(i).sku()), i);
}

// When SKU "A" moves from id 1 to id 3, looking it up must give index 2, not 0. An id to remove
// that is not in the catalogue, such as "8", changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueChanges,
    ::testing::Values(ChangeCase { "nothing", {}, {},
                          { priced("1", "A", 100), priced("2", "B", 200), priced("3", "C", 300),
                              ItemsStruct({ .sku = "tanpa-id" }) } },
        ChangeCase { "a price changed in place", { priced("2", "B", 250) }, {},
            { priced("1", "A", 100), priced("2", "B", 250), priced("3", "C", 300),
                ItemsStruct({ .sku = "tanpa-id" }) } },
        ChangeCase { "one removed, one added at the end", { priced("9", "Z", 900) }, { "1" },
            { priced("2", "B", 200), priced("3", "C", 300), ItemsStruct({ .sku = "tanpa-id" }),
                priced("9", "Z", 900) } },
        ChangeCase { "a SKU moved to another item",
            { priced("1", "A-lama", 100), priced("3", "A", 300) }, {},
            { priced("1", "A-lama", 100), priced("2", "B", 200), priced("3", "A", 300),
                ItemsStruct({ .sku = "tanpa-id" }) } },
        ChangeCase { "changed and removed: removed wins", { priced("2", "B", 250) }, { "2", "8" },
            { priced("1", "A", 100), priced("3", "C", 300), ItemsStruct({ .sku = "tanpa-id" }) } },
        ChangeCase {
            "everything removed", {}, { "1", "2", "3" }, { ItemsStruct({ .sku = "tanpa-id" }) } }));

} // namespace
