// What the item picker, the outlet picker and the discount dialog decide
// without the back office or a screen: the search, the row texts, reading a
// catalogue reply, and which discounts and outlets can be chosen.
#include "support/store_fixture.h"
#include "till/catalogue_load.h"
#include "till/discounts.h"
#include "till/item_list_entries.h"
#include "till/outlet_lists.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Shortens the tables below: nested braces of key and value pairs become a JSON object, which is
// then read into a record by fromMap. A key left out of the braces is absent from the record,
// which several cases here depend on.
ItemsStruct item(const Json &map)
{
    return ItemsStruct::fromMap(map);
}

// The position of each row is what the Search cases expect, so a row inserted or moved here
// changes their numbers. Rows 0 and 1 differ only in letter case, rows 0 and 2 share a product
// name under two SKUs, row 3 has no SKU and row 4 has no product.
QList<ItemsStruct> catalogue()
{
    return {
        item({ { "sku", "KPS-001" }, { "product", { { "name", "Kopi Susu" } } } }),
        item({ { "sku", "kps-001" }, { "product", { { "name", "kopi susu" } } } }),
        item({ { "sku", "KPS-002" }, { "product", { { "name", "Kopi Susu" } } } }),
        item({ { "product", { { "name", "Tanpa SKU" } } } }),
        item({ { "sku", "X-1" } }),
    };
}

struct Search {
    const char *name;
    QString sku;
    QString productName;
    // Positions in catalogue(), not SKUs, in the order filterItems must return them. An empty list
    // means that nothing matches.
    QList<qsizetype> shown;
};

// Names the case in test listings, in place of its bytes.
void PrintTo(const Search &c, std::ostream *out)
{
    *out << c.name;
}

class ItemSearch : public ::testing::TestWithParam<Search> { };

TEST_P(ItemSearch, KeepsExactMatchesInCatalogueOrder)
{
    // Comparing the whole lists checks the order and the absence of extra rows as well as the
    // matches.
    EXPECT_EQ(filterItems(Catalogue(catalogue()), GetParam().sku, GetParam().productName),
        GetParam().shown);
}

// A typed SKU decides alone: "X-1" with "Kopi Susu" gives row 4, although that row has no product
// name at all. Searching for the name "null" must find nothing, so a missing product may not be
// turned into that text before it is compared.
INSTANTIATE_TEST_SUITE_P(Searches, ItemSearch,
    ::testing::Values(Search { "NothingTypedShowsAll", "", "", { 0, 1, 2, 3, 4 } },
        Search { "SkuIsCaseSensitive", "kps-001", "", { 1 } },
        Search { "SkuIsWholeText", "KPS", "", {} },
        Search { "NameMatchesEveryVariantRow", "", "Kopi Susu", { 0, 2 } },
        Search { "SkuWinsOverName", "X-1", "Kopi Susu", { 4 } },
        Search { "ItemWithoutProductHasNoName", "", "null", {} }),
    [](const auto &info) { return std::string(info.param.name); });

struct Price {
    const char *name;
    Json item;
    qint64 shown;
};

void PrintTo(const Price &c, std::ostream *out)
{
    *out << c.name;
}

class BasePrice : public ::testing::TestWithParam<Price> { };

TEST_P(BasePrice, IsTheVariantsPriceWhenPresentElseTheProducts)
{
    EXPECT_EQ(basePrice(item(GetParam().item)), GetParam().shown);
}

// What counts is whether the variant has a price, not whether the price is above zero: a variant
// at 0 gives 0 and not the product's 12000. A variant without a price, or a null variant, falls
// back to 12000, and an item with neither price gives 0.
INSTANTIATE_TEST_SUITE_P(Prices, BasePrice,
    ::testing::Values(
        Price { "VariantPrice",
            { { "product", { { "price", 12000 } } }, { "variant", { { "price", 15000 } } } },
            15000 },
        Price { "VariantWithoutPrice",
            { { "product", { { "price", 12000 } } }, { "variant", { { "id", "v1" } } } }, 12000 },
        Price { "VariantPriceZero",
            { { "product", { { "price", 12000 } } }, { "variant", { { "price", 0 } } } }, 0 },
        Price {
            "NoVariant", { { "product", { { "price", 12000 } } }, { "variant", nullptr } }, 12000 },
        Price { "NothingPriced", Json::object(), 0 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ItemRow, NamesAndImageAddressOfAnItemWithoutVariantOrImage)
{
    const ItemsStruct plain
        = item({ { "product", { { "name", "Pisang Goreng" }, { "image", nullptr } } } });
    EXPECT_EQ(productNameOf(plain), "Pisang Goreng");
    EXPECT_EQ(variantNameOf(plain), "");
    EXPECT_EQ(productImageUrl("http://bo", plain), "") << "no picture, nothing to ask for";
    // The item has an image of its own, "item-img", but the address is built from the product's
    // "f1".
    const ItemsStruct pictured
        = item({ { "image", "item-img" }, { "product", { { "image", "f1" } } } });
    EXPECT_EQ(productImageUrl("http://bo", pictured), "http://bo/assets/f1");
}

TEST(CatalogueReply, KeepsObjectsInOrderAndDropsOtherElements)
{
    // The 7 and the null are not objects. They are dropped without being counted, so unreadable
    // stays 0 with two records kept.
    const Json body
        = { { "data", Json::array({ { { "sku", "B" } }, 7, nullptr, { { "sku", "A" } } }) } };
    const auto items = itemsFromBody(body);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->records.size(), 2);
    EXPECT_EQ(items->records.at(0).sku(), "B");
    EXPECT_EQ(items->records.at(1).sku(), "A");
    EXPECT_EQ(items->unreadable, 0);
    // An empty data array is a valid reply with no records, while a body without data gives no
    // result at all. Callers can therefore tell an empty catalogue from an error reply.
    EXPECT_TRUE(itemsFromBody({ { "data", Json::array() } })->records.isEmpty());
    EXPECT_FALSE(itemsFromBody({ { "errors", Json::array() } }));
}

TEST(CatalogueReply, KeepsTheReadableItemsAndCountsTheOthers)
{
    // Must exist before itemsFromBody runs, since the log lines counted below are written during
    // that call.
    LogCapture log;
    // Two of the four objects have a value of the wrong type: a number as the SKU, and a text as
    // the product's price. One bad field drops its whole item, even when the SKU itself is fine,
    // as with "B".
    const Json body = { { "data",
        Json::array({ { { "sku", "A" } }, { { "sku", 5 } },
            { { "sku", "B" }, { "product", { { "price", "mahal" } } } }, { { "sku", "C" } } }) } };
    const auto items = itemsFromBody(body);
    ASSERT_TRUE(items);
    QStringList skus;
    for (const ItemsStruct &item : items->records)
        skus << item.sku();
    EXPECT_EQ(skus, (QStringList { "A", "C" }));
    EXPECT_EQ(items->unreadable, 2);
    EXPECT_EQ(log.count("could not be read"), 2);
    EXPECT_EQ(log.count("mahal"), 0) << "values stay out of the log";
}

TEST(CatalogueReply, ReadInTheBackgroundGivesTheSameRecords)
{
    const Json body = { { "data", Json::array({ { { "sku", "A" } }, { { "sku", 5 } } }) } };
    auto reading = itemsFromBodyInBackground(body);
    // Blocks until the background read is done, so the comparison below works on a finished
    // result. The body holds one good and one bad item, so both the records and the count are
    // compared.
    reading.waitForFinished();
    ASSERT_TRUE(reading.result());
    const auto direct = itemsFromBody(body);
    EXPECT_EQ(reading.result()->records, direct->records);
    EXPECT_EQ(reading.result()->unreadable, 1);
}

struct Unreadable {
    const char *name;
    QList<LoadOutcome> outcomes;
    // No value means there is nothing to tell the cashier.
    std::optional<QString> message;
};

void PrintTo(const Unreadable &c, std::ostream *out)
{
    *out << c.name;
}

class UnreadableMessage : public ::testing::TestWithParam<Unreadable> { };

TEST_P(UnreadableMessage, NamesWhatCouldNotBeReadInOneLine)
{
    EXPECT_EQ(unreadableMessage(GetParam().outcomes), GetParam().message);
}

// The names follow the order of the outcomes: customers before catalogue gives "pelanggan dan
// katalog". The last two are joined by "dan" and earlier ones by a comma. The number of unreadable
// records only matters as zero or not: 3 in the catalogue gives the same text as 2 would.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableMessage,
    ::testing::Values(
        Unreadable { "AllRead", { { LoadedData::Catalogue, 0 }, { LoadedData::Customers, 0 } },
            std::nullopt },
        Unreadable { "Catalogue", { { LoadedData::Catalogue, 3 } }, "Data katalog tidak terbaca" },
        Unreadable { "Customers", { { LoadedData::Customers, 1 }, { LoadedData::Company, 0 } },
            "Data pelanggan tidak terbaca" },
        Unreadable { "Company", { { LoadedData::Company, 1 } }, "Data perusahaan tidak terbaca" },
        Unreadable { "Two", { { LoadedData::Customers, 1 }, { LoadedData::Catalogue, 2 } },
            "Data pelanggan dan katalog tidak terbaca" },
        Unreadable { "Three",
            { { LoadedData::Customers, 1 }, { LoadedData::Company, 1 },
                { LoadedData::Catalogue, 1 } },
            "Data pelanggan, perusahaan dan katalog tidak terbaca" },
        Unreadable { "None", {}, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

// Uses the Unreadable cases again, and with them their PrintTo, but passes the outcomes to
// loadsMessage.
class LoadsMessage : public ::testing::TestWithParam<Unreadable> { };

TEST_P(LoadsMessage, AFailedLoadIsToldBeforeUnreadableRecords)
{
    EXPECT_EQ(loadsMessage(GetParam().outcomes), GetParam().message);
}

// The third value of an outcome marks a load that failed; where it is left out, the load
// succeeded. In "FailedAndUnreadable" the message names the two failed loads and leaves out the
// catalogue's 2 unreadable records.
INSTANTIATE_TEST_SUITE_P(Cases, LoadsMessage,
    ::testing::Values(
        Unreadable { "AllWell", { { LoadedData::Customers, 0 }, { LoadedData::Catalogue, 0 } },
            std::nullopt },
        Unreadable { "OneFailed",
            { { LoadedData::Customers, 0, true }, { LoadedData::Company, 0 } },
            "Gagal memuat data pelanggan, memakai data terakhir" },
        Unreadable { "FailedAndUnreadable",
            { { LoadedData::Customers, 0, true }, { LoadedData::Catalogue, 2 },
                { LoadedData::Company, 0, true } },
            "Gagal memuat data pelanggan dan perusahaan, memakai data terakhir" },
        Unreadable {
            "OnlyUnreadable", { { LoadedData::Catalogue, 2 } }, "Data katalog tidak terbaca" }),
    [](const auto &info) { return std::string(info.param.name); });

struct Amount {
    const char *name;
    Json discount;
    // No value means that the discount cannot be chosen.
    std::optional<qint64> amount;
};

void PrintTo(const Amount &c, std::ostream *out)
{
    *out << c.name;
}

class DiscountAmount : public ::testing::TestWithParam<Amount> { };

TEST_P(DiscountAmount, OnlyAWholeNumberCanBeChosen)
{
    const auto choice = discountChoice(GetParam().discount);
    // Reduces the choice to its amount, so that a refused discount and an expected empty amount
    // compare equal.
    EXPECT_EQ(choice ? std::optional(choice->amount) : std::nullopt, GetParam().amount);
}

// The value decides, not how it is written: 5000.0 is taken as 5000. 10.5 is refused instead of
// rounded, and the text "10" is refused although it reads as a number.
INSTANTIATE_TEST_SUITE_P(Amounts, DiscountAmount,
    ::testing::Values(Amount { "Whole", { { "amount", 10 } }, 10 },
        Amount { "WholeAsDecimal", { { "amount", 5000.0 } }, 5000 },
        Amount { "Fraction", { { "amount", 10.5 } }, std::nullopt },
        Amount { "Text", { { "amount", "10" } }, std::nullopt },
        Amount { "Missing", Json::object(), std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DiscountChoiceTest, TakesIdAndTypeAsText)
{
    const auto choice = discountChoice({ { "id", 3 }, { "amount", 10 } });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->id, "3");
    EXPECT_EQ(choice->type, "null"); // no type: a fixed amount
}

// An integer-keyed Outlets collection answers numbers: the stored outlet is
// their digits, the same text the back office takes back in filters.
TEST(OutletChoicesTest, IdsAreTextWhetherTheyCameAsNumbersOrTexts)
{
    // The three entries cover an id as a number, an id as a text and no id. The last one stays in
    // the list with the text "null" as its id, and its numeric name 7 becomes "7".
    const ApiCallResponse reply { Json::parse(R"({"data": [
        {"id": 5, "name": "Outlet Pusat"}, {"id": "0b9d6c1e", "name": "Outlet Cabang"}, {"name": 7}]})"),
        200 };
    const QList<OutletChoice> outlets = outletChoices(reply);
    ASSERT_EQ(outlets.size(), 3);
    EXPECT_EQ(outlets[0].id, "5");
    EXPECT_EQ(outlets[0].name, "Outlet Pusat");
    EXPECT_EQ(outlets[1].id, "0b9d6c1e");
    EXPECT_EQ(outlets[2].id, "null");
    EXPECT_EQ(outlets[2].name, "7");
}

} // namespace
