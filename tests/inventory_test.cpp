// The Inventory screen against a loopback server: the query it sends, the
// rows it draws, the SKU search on the screen, a failed load and a till that
// has no outlet yet.
#include "app_state.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/widgets/ff_drop_down.h"
#include "ff/widgets/ff_theme.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "pages/inventory/inventory_widget.h"
#include "pages/inventory/stock_list_model.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"
#include "till/inventory_stocks.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

QByteArray bodyOf(const Json &json)
{
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// One stock row with product, variant and item nested in it. The outlet is 2 in every row,
// whichever outlet a test asks for, as the loopback server sends the reply it was given and does
// not filter. Without an image the field is a JSON null.
Json stockRow(const QString &sku, qint64 stock, const Json &image = nullptr)
{
    return { { "id", ("s-" + sku).toStdString() }, { "outlet", 2 },
        { "product", { { "id", "p1" }, { "name", "Kopi Susu" }, { "image", image } } },
        { "variant", { { "id", "v1" }, { "name", "Dingin" } } }, { "stock", stock },
        { "items", { { "id", 7 }, { "sku", sku.toStdString() } } } };
}

StocksStruct stockOf(const QString &sku)
{
    return StocksStruct::fromMap(stockRow(sku, 1));
}

class Inventory : public ::testing::Test {
protected:
    // Declared before the window, so it is destroyed after it and still stands while the page
    // inside goes.
    LoopbackHttpServer server;
    QWidget window;

    void SetUp() override
    {
        FFTheme::setThemeMode(ThemeMode::Light);
        backOfficeSettings().baseUrl = server.baseUrl();
        ApiManager::instance().setTimeLimitMs(10000);
        // The middle entry is a string and not an outlet; with it in the list the drop-down must
        // still name outlets 1 and 2. Ids are numbers here, while the active outlet is the text
        // "2", so matching has to bridge the two types.
        state().setOutletLists({ Json { { "id", 1 }, { "name", "Outlet Pusat" } }, Json("x"),
            Json { { "id", 2 }, { "name", "Outlet Cabang" } } });
        state().setOutletActive(QStringLiteral("2"));
        state().setStockLists({});
        new QVBoxLayout(&window);
        window.resize(1280, 800);
    }

    // Replaces the answer for requests that come after this call. An entry in pathReplies goes
    // before it for its own path. No rows gives an empty data array, not an absent one.
    void serve(const QList<Json> &rows, int status = 200)
    {
        server.reply = { status, "application/json",
            bodyOf(Json { { "data", Json::array_t(rows.begin(), rows.end()) } }) };
    }

    // Returns without waiting, for a test in which no stock reply will come.
    InventoryWidget *open()
    {
        auto *page = new InventoryWidget(&window);
        window.layout()->addWidget(page);
        window.show();
        return page;
    }

    // Opens the page and waits for its first load to be answered.
    InventoryWidget *openLoaded()
    {
        InventoryWidget *page = open();
        // A failed reply fills stocksResponse as well, so this wait ends in both cases. The second
        // wait is not checked, since a load may leave the list without rows; it then costs up to 2
        // seconds.
        EXPECT_TRUE(spinUntil([&] { return page->model().stocksResponse.has_value(); }));
        spinUntil([&] { return page->rows()->rowCount() > 0; }, 2000);
        return page;
    }

    static FFAppState &state() { return FFAppState::instance(); }

    static QStringList shownSkus(InventoryWidget *page)
    {
        QStringList skus;
        for (int row = 0; row < page->rows()->rowCount(); ++row)
            skus << page->rows()->index(row).data(StockListModel::SkuRole).toString();
        return skus;
    }

    static void search(InventoryWidget *page, const QString &sku)
    {
        auto *field = page->findChild<QLineEdit *>("skuSearchField");
        retypeText(field, sku);
        pressKey(field, Qt::Key_Return);
    }

    static bool showsEmptyState(InventoryWidget *page)
    {
        auto *stack = page->findChild<QStackedWidget *>();
        return stack->currentWidget()->objectName() == "emptyState";
    }
};

TEST_F(Inventory, OpensOnTheActiveOutletWithItsNameAndRows)
{
    // The first SKU sorts after the second, so the check on the rows shows that they keep the
    // order of the reply.
    serve({ stockRow("KPS-002", 1250), stockRow("AIR-001", 7) });
    InventoryWidget *page = openLoaded();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(QUrl::fromPercentEncoding(server.requests[0].target),
        "/items/Stocks?fields=*.*&filter[outlet][_eq]=2&filter[deleted][_eq]=false&limit=-1");
    EXPECT_EQ(page->findChild<FFDropDown *>("outletDropDown")->shownText(), "Outlet Cabang");
    EXPECT_EQ(shownSkus(page), QStringList({ "KPS-002", "AIR-001" }));
    const QModelIndex first = page->rows()->index(0);
    EXPECT_EQ(first.data(StockListModel::ProductNameRole).toString(), "Kopi Susu");
    EXPECT_EQ(first.data(StockListModel::VariantNameRole).toString(), "Dingin");
    EXPECT_EQ(first.data(StockListModel::StockRole).toString(), "1.250");
    QStringList header;
    for (QLabel *title : page->findChild<QWidget *>("stockHeader")->findChildren<QLabel *>())
        header << title->text();
    EXPECT_EQ(header, QStringList({ "SKU", "Produk", "Variasi", "Stok" }));
    EXPECT_FALSE(showsEmptyState(page));
}

TEST_F(Inventory, AnotherOutletShowsItsStockAndLeavesTheTillsOutlet)
{
    serve({ stockRow("KPS-002", 5) });
    InventoryWidget *page = openLoaded();
    // The answer is swapped after the first load, so the EST rows can only come from a second
    // request.
    serve({ stockRow("EST-001", 3), stockRow("EST-002", 4) });
    auto *outlets = page->findChild<FFDropDown *>("outletDropDown");
    deliver([&] { outlets->controller()->setValue(QStringLiteral("1")); });
    ASSERT_TRUE(spinUntil([&] {
        return shownSkus(page) == QStringList({ "EST-001", "EST-002" });
    }));
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(QUrl::fromPercentEncoding(server.requests[1].target),
        "/items/Stocks?fields=*.*&filter[outlet][_eq]=1&filter[deleted][_eq]=false&limit=-1");
    EXPECT_EQ(outlets->shownText(), "Outlet Pusat");
    EXPECT_EQ(state().outletActive(), "2");
}

Json twoOutlets()
{
    return { { "data",
        Json::array({ { { "id", 1 }, { "name", "Outlet Pusat" } },
            { { "id", 2 }, { "name", "Outlet Cabang" } } }) } };
}

TEST_F(Inventory, WithoutOutletsItAsksForThemFirstAndListsThem)
{
    state().setOutletLists({});
    serve({ stockRow("KPS-002", 5) });
    // Just the outlets path has a reply of its own; the stock falls back to the general one. The
    // order is part of the test: request 0 is for the outlets, request 1 for the stock.
    server.pathReplies["/items/Outlets"] = { 200, "application/json", bodyOf(twoOutlets()) };
    InventoryWidget *page = openLoaded();
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(QUrl::fromPercentEncoding(server.requests[0].target), "/items/Outlets?limit=-1");
    EXPECT_TRUE(server.requests[1].target.startsWith("/items/Stocks?"));
    EXPECT_EQ(state().outletLists().size(), 2);
    auto *outlets = page->findChild<FFDropDown *>("outletDropDown");
    EXPECT_EQ(outlets->shownText(), "Outlet Cabang");
    EXPECT_EQ(shownSkus(page), QStringList({ "KPS-002" }));
    // The other outlet is among the options too.
    deliver([&] { outlets->controller()->setValue(QStringLiteral("1")); });
    EXPECT_TRUE(spinUntil([&] { return outlets->shownText() == "Outlet Pusat"; }));
    EXPECT_FALSE(window.findChild<QLabel *>("snackBar"));
}

TEST_F(Inventory, OutletsThatCannotBeLoadedSaySoAndTheStockStillShows)
{
    // Three ways to fail: status 500 even with a good body, status 200 without data, and status
    // 200 where data is an object instead of an array.
    const QList<LoopbackHttpServer::Reply> failures {
        { 500, "application/json", bodyOf(twoOutlets()) },
        { 200, "application/json", bodyOf(Json { { "errors", Json::array() } }) },
        { 200, "application/json", bodyOf(Json { { "data", { { "id", 1 } } } }) },
    };
    for (const LoopbackHttpServer::Reply &failure : failures) {
        state().setOutletLists({});
        serve({ stockRow("KPS-002", 5) });
        server.pathReplies["/items/Outlets"] = failure;
        // A window of its own each time, so no bar of the case before is seen.
        QWidget host;
        new QVBoxLayout(&host);
        host.resize(1280, 800);
        auto *page = new InventoryWidget(&host);
        host.layout()->addWidget(page);
        host.show();
        ASSERT_TRUE(spinUntil(
            [&] { return page->model().stocksResponse && page->rows()->rowCount() > 0; }));
        // Looked up without a wait: the outlets are asked for before the stock, so once the rows
        // are there the bar has to be there too.
        QLabel *bar = host.findChild<QLabel *>("snackBar");
        ASSERT_TRUE(bar) << failure.body.toStdString();
        EXPECT_EQ(bar->text(), "Gagal mendapatkan data");
        EXPECT_TRUE(state().outletLists().isEmpty());
        EXPECT_TRUE(page->findChild<FFDropDown *>("outletDropDown")->showsHint());
        EXPECT_EQ(shownSkus(page), QStringList({ "KPS-002" }));
    }
}

struct SkuSearch {
    const char *name;
    QString sku;
    QStringList shown;
};

// The test framework finds this by the argument's type when it describes a parameter, so it has to
// stay in the type's namespace. It gives the case name instead of a dump of the bytes.
void PrintTo(const SkuSearch &c, std::ostream *out)
{
    *out << c.name;
}

class InventorySkuSearch : public Inventory, public ::testing::WithParamInterface<SkuSearch> { };

TEST_P(InventorySkuSearch, KeepsOnlyTheExactSkuAndAsksNothing)
{
    // Two SKUs differ by case alone and one begins with another, so a search for ab123 that
    // ignored case or took a prefix would show extra rows.
    serve({ stockRow("ab123", 1), stockRow("AB123", 2), stockRow("ab1234", 3) });
    InventoryWidget *page = openLoaded();
    search(page, GetParam().sku);
    EXPECT_EQ(shownSkus(page), GetParam().shown);
    EXPECT_EQ(showsEmptyState(page), GetParam().shown.isEmpty());
    EXPECT_EQ(server.requests.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Searches, InventorySkuSearch,
    ::testing::Values(SkuSearch { "ExactSku", "ab123", { "ab123" } },
        SkuSearch { "OtherCase", "AB123", { "AB123" } },
        SkuSearch { "LongerSkuOnly", "ab1234", { "ab1234" } },
        SkuSearch { "Beginning", "ab12", {} },
        SkuSearch { "Cleared", "", { "ab123", "AB123", "ab1234" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InventoryStocks, FilterIsWholeTextAndCaseSensitive)
{
    const QList<StocksStruct> stocks { stockOf("ab123"), stockOf("AB123"), stockOf("ab1234") };
    // The result holds positions in the given list and not the stocks themselves, so it fits only
    // that same list in that same order.
    EXPECT_EQ(filterStocks(stocks, "ab123"), QList<qsizetype>({ 0 }));
    // Not == QList(): Qt 6.4 compares an empty list that has room reserved
    // with one that has none through memcmp on a null pointer.
    EXPECT_THAT(filterStocks(stocks, "Ab123"), ::testing::IsEmpty());
    EXPECT_EQ(filterStocks(stocks, ""), QList<qsizetype>({ 0, 1, 2 }));
}

TEST(InventoryStocks, QueryEncodesTheOutletAndAbsentPartsReadEmpty)
{
    // The ampersand becomes %26; left as it is, it would end the filter's value and start a new
    // parameter b.
    EXPECT_EQ(stockQuery("a&b"), "fields=*.*&filter[outlet][_eq]=a%26b&filter[deleted][_eq]=false");
    // Only an id is given, so product, variant and item are absent: their texts read empty, the
    // count reads 0, and no image means no URL instead of the bare base address.
    const StocksStruct bare = StocksStruct::fromMap(Json { { "id", "s1" } });
    EXPECT_EQ(stockSkuOf(bare), "");
    EXPECT_EQ(stockProductNameOf(bare), "");
    EXPECT_EQ(stockVariantNameOf(bare), "");
    EXPECT_EQ(stockCountText(bare), "0");
    EXPECT_EQ(stockImageUrl("http://b", bare), "");
}

TEST_F(Inventory, PicturesThatCannotLoadAndMissingOnesShowTheErrorImage)
{
    // Row 0 has a null image, so there is nothing to load and it shows the error image at once.
    // Row 1 names f-404, which turns into a URL under /assets/ and has to be tried first.
    serve({ stockRow("NOIMG", 1), stockRow("BROKEN", 2, "f-404") });
    InventoryWidget *page = openLoaded();
    const QModelIndex missing = page->rows()->index(0);
    const QModelIndex broken = page->rows()->index(1);
    EXPECT_EQ(
        broken.data(StockListModel::ImageUrlRole).toString(), server.baseUrl() + "/assets/f-404");
    const QImage error = ItemImages::errorImage().toImage();
    EXPECT_EQ(missing.data(Qt::DecorationRole).value<QPixmap>().toImage(), error);
    // The server answers JSON, not a picture.
    page->stockList()->viewport()->update();
    // Asked again and again, because the row is sure to show the error image only after its load
    // has failed.
    EXPECT_TRUE(spinUntil(
        [&] { return broken.data(Qt::DecorationRole).value<QPixmap>().toImage() == error; }));
}

TEST_F(Inventory, AFailedLoadSaysSoAndKeepsTheRows)
{
    // A row from before the load, which an error answer must not clear.
    state().setStockLists({ stockOf("OLD-1") });
    serve({}, 500);
    InventoryWidget *page = openLoaded();
    QLabel *bar = nullptr;
    // The assignment inside the condition keeps the found label for the checks below. The wait is
    // fatal on failure because bar would be null there.
    ASSERT_TRUE(
        spinUntil([&] { return (bar = window.findChild<QLabel *>("snackBar")) != nullptr; }));
    EXPECT_EQ(bar->text(), "Gagal mendapatkan data");
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(0xFFFF5963));
    EXPECT_EQ(page->model().stocksResponse->statusCode, 500);
    EXPECT_EQ(shownSkus(page), QStringList({ "OLD-1" }));
}

TEST_F(Inventory, NoActiveOutletAsksNothingAndShowsTheHintAndEmptyState)
{
    serve({ stockRow("KPS-002", 5) });
    state().setOutletActive(QString());
    // An old row is left in the store so that its removal can be seen: with no request sent, the
    // emptied list is the sign that the page has acted.
    state().setStockLists({ stockOf("OLD-1") });
    // This uses open() and not openLoaded(), whose wait for a stock reply would run out here.
    InventoryWidget *page = open();
    ASSERT_TRUE(spinUntil([&] { return state().stockLists().isEmpty(); }));
    drainEvents(); // the page redraws after the change
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(window.findChild<QLabel *>("snackBar"));
    auto *outlets = page->findChild<FFDropDown *>("outletDropDown");
    EXPECT_TRUE(outlets->showsHint());
    EXPECT_EQ(outlets->shownText(), "Pilh outlet");
    EXPECT_TRUE(showsEmptyState(page));
}

} // namespace
