// The Inventory screen against the real local back office
// (scripts/backoffice/fixture): the stock of its two demo outlets, 22 items
// each, and the SKU search on the screen.
#include "app/my_app.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_drop_down.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "pages/inventory/inventory_widget.h"
#include "pages/inventory/stock_list_model.h"
#include "support/backoffice_info.h"
#include "support/signed_in_suite.h"
#include "support/test_support.h"
#include "till/inventory_stocks.h"

#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace test_support;

namespace {

class InventoryBackOffice : public SignedInBackOfficeTest {
protected:
    void SetUp() override
    {
        SignedInBackOfficeTest::SetUp();
        // An ASSERT in the base SetUp() only returns from that function, so its failure is looked
        // up here before a token is used.
        if (HasFatalFailure())
            return;
        // The outlets as the Transactions screen stores them.
        const auto outlets = run(DirectusDevGroup::getOutletsCall.call(token()));
        ASSERT_TRUE(outlets.succeeded());
        // The true flag asks for an array even when one outlet matches, so begin() and end() walk
        // outlets and not the fields of one.
        const Json list = outlets.get("$.data[:]", true).value_or(Json::array());
        state().setOutletLists(QList<Json>(list.begin(), list.end()));
        state().setOutletActive(outlet(0));
        // The store is one object for the whole process; it is cleared so that rows seen later
        // must come from a load and not from an earlier test.
        state().setStockLists({});
        new QVBoxLayout(&window);
        window.resize(1280, 800);
    }

    static QString token() { return *currentAuthenticationToken(); }
    static QString outlet(int i) { return jsonText(&info["outlet_ids"][i]); }
    static FFAppState &state() { return FFAppState::instance(); }

    // SKU -> stock as shown, straight from the back office.
    static QMap<QString, QString> stockOfOutlet(const QString &outletId)
    {
        const auto reply = run(DirectusDevGroup::getStocksCall.call(stockQuery(outletId), token()));
        EXPECT_TRUE(reply.succeeded());
        QMap<QString, QString> stocks;
        // The count is formatted as on the screen, so both maps compare as text. A SKU that came
        // twice would leave just its last row.
        for (const Json &row : reply.get("$.data").value_or(Json::array()))
            stocks[jsonText(&row["items"]["sku"])] = formatNumber(row["stock"].get<qint64>());
        return stocks;
    }

    // Reads the rows through the model's roles, keyed by SKU, so comparing the result with
    // stockOfOutlet() ignores the row order.
    static QMap<QString, QString> shown(InventoryWidget *page)
    {
        QMap<QString, QString> stocks;
        for (int row = 0; row < page->rows()->rowCount(); ++row) {
            const QModelIndex index = page->rows()->index(row);
            stocks[index.data(StockListModel::SkuRole).toString()]
                = index.data(StockListModel::StockRole).toString();
        }
        return stocks;
    }

    InventoryWidget *openLoaded()
    {
        auto *page = new InventoryWidget(&window);
        window.layout()->addWidget(page);
        window.show();
        // The wait asks for the rows as well as the reply, so callers can read the list at once.
        // It uses EXPECT because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(spinUntil(
            [&] { return page->model().stocksResponse && page->rows()->rowCount() > 0; }, 15000));
        return page;
    }

    static void search(InventoryWidget *page, const QString &sku)
    {
        auto *field = page->findChild<QLineEdit *>("skuSearchField");
        retypeText(field, sku);
        pressKey(field, Qt::Key_Return);
    }

    QWidget window;
};

TEST_F(InventoryBackOffice, TheActiveOutletsStockWithItsNameAndPictures)
{
    const QMap<QString, QString> expected = stockOfOutlet(outlet(0));
    // Checked first so that two empty maps cannot pass as equal.
    ASSERT_EQ(expected.size(), infoText(info, "item_count").toInt());
    InventoryWidget *page = openLoaded();
    EXPECT_EQ(shown(page), expected);
    EXPECT_EQ(page->model().stocksResponse->statusCode, 200);
    EXPECT_EQ(page->findChild<FFDropDown *>("outletDropDown")->shownText(), "Outlet Pusat");
    // Pisang Goreng has no picture; Kopi Susu has one the cashier may read.
    QModelIndex noPicture, picture;
    for (int row = 0; row < page->rows()->rowCount(); ++row) {
        const QModelIndex index = page->rows()->index(row);
        const QString sku = index.data(StockListModel::SkuRole).toString();
        if (sku == "PSG-001")
            noPicture = index;
        if (sku == "KPS-001")
            picture = index;
    }
    ASSERT_TRUE(noPicture.isValid() && picture.isValid());
    // QPixmap has no comparison by content, hence the images.
    EXPECT_EQ(noPicture.data(Qt::DecorationRole).value<QPixmap>().toImage(),
        ItemImages::errorImage().toImage());
    const QString url = picture.data(StockListModel::ImageUrlRole).toString();
    page->stockList()->scrollTo(picture);
    // The returned picture is dropped: asking for it is what matters here, and the shared state is
    // then polled until the picture has arrived.
    picture.data(Qt::DecorationRole);
    EXPECT_TRUE(spinUntil(
        [&] { return ItemImages::shared().state(url) == ItemImages::State::Loaded; }, 10000));
}

TEST_F(InventoryBackOffice, OpenedFirstAfterSignInItLoadsTheOutlets)
{
    // SetUp() has stored the outlets, so they are emptied again to make the page ask for them
    // itself.
    state().setOutletLists({});
    InventoryWidget *page = openLoaded();
    EXPECT_EQ(shown(page), stockOfOutlet(outlet(0)));
    ASSERT_TRUE(page->model().outletsResponse);
    EXPECT_EQ(page->model().outletsResponse->statusCode, 200);
    EXPECT_EQ(state().outletLists().size(), qsizetype(info["outlet_ids"].size()));
    auto *outlets = page->findChild<FFDropDown *>("outletDropDown");
    EXPECT_EQ(outlets->shownText(), "Outlet Pusat");
    deliver([&] { outlets->controller()->setValue(outlet(1)); });
    EXPECT_TRUE(spinUntil([&] { return outlets->shownText() == "Outlet Cabang"; }, 15000));
}

TEST_F(InventoryBackOffice, AnotherOutletsStockLeavesTheTillsOutlet)
{
    InventoryWidget *page = openLoaded();
    // Fetched before the switch, so the wait below has a fixed target and ends once the rows on
    // the screen match the second outlet's stock.
    const QMap<QString, QString> expected = stockOfOutlet(outlet(1));
    auto *outlets = page->findChild<FFDropDown *>("outletDropDown");
    deliver([&] { outlets->controller()->setValue(outlet(1)); });
    EXPECT_TRUE(spinUntil([&] { return shown(page) == expected; }, 15000));
    EXPECT_EQ(outlets->shownText(), "Outlet Cabang");
    // Choosing an outlet on this screen changes what is viewed; the active outlet in the store
    // stays the first.
    EXPECT_EQ(state().outletActive(), outlet(0));
}

TEST_F(InventoryBackOffice, SkuSearchIsExactAndCaseSensitive)
{
    InventoryWidget *page = openLoaded();
    const int all = page->rows()->rowCount();
    const std::pair<QString, QStringList> cases[] = {
        { "KPS-001", { "KPS-001" } },
        { "kps-001", {} }, // the same letters in another case
        { "KPS-00", {} }, // the beginning of KPS-001 and KPS-002
        { "", {} },
    };
    // The cases run on one page, one after the other, so each search must start from all rows and
    // not from what the last one left. The empty search comes last, after one that matched
    // nothing, and has to bring back every row.
    for (const auto &[sku, expected] : cases) {
        search(page, sku);
        // The expected list of this case is not used; the count taken before the first search is
        // compared instead.
        if (sku.isEmpty()) {
            EXPECT_EQ(page->rows()->rowCount(), all);
            continue;
        }
        EXPECT_EQ(shown(page).keys(), expected) << sku.toStdString();
    }
}

} // namespace
