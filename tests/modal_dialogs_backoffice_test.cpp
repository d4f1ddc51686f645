// The item picker and the discount dialog against the real local back office
// (scripts/backoffice/fixture): its demo catalogue of 22 items and its three
// discounts, driven through the dialogs' named controls.
#include "app/my_app.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/widgets/ff_dialog.h"
#include "modal_dialog/modal_discount/modal_discount_widget.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "modal_dialog/modal_list_items/item_list_model.h"
#include "modal_dialog/modal_list_items/item_row_delegate.h"
#include "modal_dialog/modal_list_items/modal_list_items_widget.h"
#include "support/backoffice_info.h"
#include "support/signed_in_suite.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Gives each test a signed-in session and its own host window, over which the dialogs are shown.
// The app state is a single shared instance, so tests set the parts of it they rely on before they
// act.
class DialogsTest : public SignedInBackOfficeTest {
protected:
    void SetUp() override
    {
        SignedInBackOfficeTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its outcome has
        // to be asked for here.
        if (HasFatalFailure())
            return;
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window. The result is not checked, so tests that do not
        // look at focus can still run where activation fails.
        spinUntil([&] { return window.isActiveWindow(); }, 1000);
    }

    void TearDown() override
    {
        // A test may end with its dialog still open, either by design or because an assertion
        // returned early.
        if (FFModalBarrier *barrier = openDialog(&window))
            barrier->close();
        // Closing takes effect through the event loop, so wait until the dialog has really left
        // the window before the window is destroyed.
        spinUntil([&] { return !openDialog(&window); });
    }

    // Shows the content as the POS screen would; the dialog's task runs on by itself.
    template <typename Content> Content *open(QSize size)
    {
        // The tests use the returned pointer only while the dialog is open; whatever they need
        // afterwards they read before closing it.
        auto *content = new Content;
        showFFDialog(&window, content, size);
        return content;
    }

    static FFAppState &state() { return FFAppState::instance(); }
    bool dialogOpen() const { return openDialog(&window) != nullptr; }

    QWidget window;
};

// ---- the item picker ----------------------------------------------------------

class ItemPicker : public DialogsTest {
protected:
    // Opens the picker on an emptied catalogue and waits for the reload.
    ModalListItemsWidget *openLoaded()
    {
        // The state outlives a test, so a catalogue left by an earlier one would end the wait
        // below at once, before this reload had answered.
        state().setItemLists({});
        auto *picker = open<ModalListItemsWidget>(QSize(960, 500));
        EXPECT_TRUE(spinUntil([&] { return !state().itemLists().isEmpty(); }, 15000));
        // The rows follow the catalogue in a queued redraw: a slow run may not have had it yet.
        drainEvents();
        return picker;
    }

    static QLineEdit *field(ModalListItemsWidget *picker, const char *name)
    {
        // Looks the field up by object name; a wrong name gives a null pointer.
        return picker->findChild<QLineEdit *>(name);
    }

    // Return is part of the search, because typed text alone filters nothing.
    static void search(ModalListItemsWidget *picker, const char *name, const QString &text)
    {
        test_support::typeText(field(picker, name), text);
        test_support::pressKey(field(picker, name), Qt::Key_Return);
    }

    // Reads the SKUs through the list's model, so the result is what is shown after filtering, in
    // display order.
    static QStringList shownSkus(ModalListItemsWidget *picker)
    {
        QStringList skus;
        for (int row = 0; row < picker->rows()->rowCount(); ++row)
            skus << picker->rows()->index(row).data(ItemListModel::SkuRole).toString();
        return skus;
    }

    // Gives -1 when the SKU is not among the rows shown.
    static int rowOfSku(ModalListItemsWidget *picker, const QString &sku)
    {
        return int(shownSkus(picker).indexOf(sku));
    }

    // The controls inside a row are not widgets of their own, so the picker is asked for the
    // rectangle and the click goes to the list's viewport at its centre.
    static void clickNamed(ModalListItemsWidget *picker, const QString &name)
    {
        const QRect target = picker->controlRect(name);
        // An empty rectangle means that no such control is shown. The assertion returns from this
        // helper only, so the calling test carries on.
        ASSERT_FALSE(target.isEmpty()) << name.toStdString();
        test_support::click(picker->itemList()->viewport(), target.center());
    }
};

TEST_F(ItemPicker, OpeningLoadsTheCatalogueInResponseOrderAndFocusesTheSkuField)
{
    const QString token = *currentAuthenticationToken();
    // Asks the back office directly for the expected order, since the order of the items is not
    // fixed and cannot be written into the test.
    const auto reply = run(DirectusDevGroup::getItemsCall.call(token));
    ASSERT_TRUE(reply.succeeded());
    QStringList expected;
    const Json rows = reply.get("$.data").value_or(Json::array());
    for (const Json &row : rows)
        expected << jsonText(&row["sku"]);

    auto *picker = openLoaded();
    QStringList loaded;
    for (const ItemsStruct &item : state().itemLists())
        loaded << item.sku();
    // The order is checked twice: in the stored catalogue and in the rows built from it.
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(shownSkus(picker), expected);
    EXPECT_EQ(picker->model().itemsResponse->statusCode, 200);
    // Focus arrives through the event loop after the dialog is shown, so it is waited for.
    EXPECT_TRUE(spinUntil([&] { return field(picker, "skuSearchField")->hasFocus(); }));
    EXPECT_EQ(picker->itemList()->height(), 400);
}

struct Search {
    const char *name;
    // An empty string here or in `productName` leaves that field blank.
    QString sku;
    QString productName;
    // Must be written in sorted order, because the test sorts the rows it finds before comparing.
    QStringList shown;
};

// Names the case in test listings, in place of its bytes.
void PrintTo(const Search &c, std::ostream *out)
{
    *out << c.name;
}

class ItemPickerSearch : public ItemPicker, public ::testing::WithParamInterface<Search> { };

TEST_P(ItemPickerSearch, ShowsExactCaseSensitiveMatchesAndSkuWins)
{
    auto *picker = openLoaded();
    // Both searches end with Return, so the second one filters again with the SKU still in its
    // field. That is how the last case can show that "AIR-001" wins over a name matching two other
    // items.
    search(picker, "skuSearchField", GetParam().sku);
    search(picker, "nameSearchField", GetParam().productName);
    QStringList shown = shownSkus(picker);
    shown.sort(); // the back office lists items in no set order
    EXPECT_EQ(shown, GetParam().shown);
}

// The `name` of each case becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Searches, ItemPickerSearch,
    ::testing::Values(Search { "ExactSku", "KPS-002", "", { "KPS-002" } },
        Search { "LowerCaseSkuFindsNothing", "kps-002", "", {} },
        Search { "PartialSkuFindsNothing", "KPS", "", {} },
        Search { "ExactName", "", "Kopi Susu", { "KPS-001", "KPS-002" } },
        Search { "PartialNameFindsNothing", "", "Kopi", {} },
        Search { "SkuWinsOverName", "AIR-001", "Kopi Susu", { "AIR-001" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ItemPicker, TypingWithoutEnterFiltersNothingUntilEnter)
{
    auto *picker = openLoaded();
    const qsizetype all = shownSkus(picker).size();
    test_support::typeText(field(picker, "skuSearchField"), "AIR-001");
    EXPECT_EQ(shownSkus(picker).size(), all);
    // Return is pressed in the other field on purpose: it applies the SKU typed in the first one
    // as well.
    test_support::pressKey(field(picker, "nameSearchField"), Qt::Key_Return);
    EXPECT_EQ(shownSkus(picker), QStringList("AIR-001"));
}

TEST_F(ItemPicker, RowsShowNamesAndTheBasePriceOfVariantOrProduct)
{
    auto *picker = openLoaded();
    // A QMap sorts by key, so the comparison below does not depend on the order in which the rows
    // arrived.
    QMap<QString, QString> kaos; // variant -> price shown
    QString airPrice;
    for (int row = 0; row < picker->rows()->rowCount(); ++row) {
        const QModelIndex index = picker->rows()->index(row);
        const QString product = index.data(ItemListModel::ProductNameRole).toString();
        const QString price = index.data(ItemListModel::PriceRole).toString();
        if (product == "Kaos Zentil")
            kaos.insert(index.data(ItemListModel::VariantNameRole).toString(), price);
        if (product == "Air Mineral 600ml") {
            // A product without variants has an empty variant name, and its price comes from the
            // product itself.
            EXPECT_EQ(index.data(ItemListModel::VariantNameRole).toString(), "");
            airPrice = price;
        }
    }
    const QMap<QString, QString> kaosPrices { { "S", "85000" }, { "M", "85000" }, { "L", "90000" },
        { "XL", "95000" } };
    EXPECT_EQ(kaos, kaosPrices);
    EXPECT_EQ(airPrice, "4000"); // no variant: the product's price
}

TEST_F(ItemPicker, AddingAnItemInTheCartRaisesItsQuantityAndCloses)
{
    // Emptied once, outside the loop: the second press has to find the line made by the first and
    // raise it to a quantity of 2.
    state().setCartItemsState({});
    state().setCartOrderType(0);
    for (int press = 1; press <= 2; ++press) {
        auto *picker = openLoaded();
        const qint64 price = state().findItemBySku("KPS-001")->variant().price();
        // With a price of 0 the subtotal checks below would hold for any quantity.
        ASSERT_GT(price, 0);
        search(picker, "skuSearchField", "KPS-001");
        // The search has left KPS-001 as the only row, so its button is number 0.
        clickNamed(picker, "addToCartButton0");
        ASSERT_TRUE(spinUntil([&] { return !dialogOpen(); })) << "press " << press;
        ASSERT_EQ(state().CartItemsState().size(), 1);
        const CartItemsStruct &line = state().CartItemsState().first();
        EXPECT_EQ(line.sku(), "KPS-001");
        EXPECT_EQ(line.qty(), press);
        EXPECT_EQ(line.subtotal(), press * price);
        EXPECT_EQ(state().cartSubtotal(), press * price);
    }
}

TEST_F(ItemPicker, DownFromTheSearchThenEnterAddsTheCurrentRow)
{
    state().setCartItemsState({});
    state().setCartOrderType(0);
    auto *picker = openLoaded();
    // The keys below go to whichever widget has the focus, so the field must have it before the
    // first one is sent.
    ASSERT_TRUE(spinUntil([&] { return field(picker, "skuSearchField")->hasFocus(); }));
    // The first Down only moves from the field into the list, to row 0; the second one reaches row
    // 1.
    pressKeyOnFocus(Qt::Key_Down);
    EXPECT_TRUE(picker->itemList()->hasFocus());
    EXPECT_EQ(picker->itemList()->currentIndex().row(), 0);
    pressKeyOnFocus(Qt::Key_Down);
    ASSERT_EQ(picker->itemList()->currentIndex().row(), 1);
    // Read before Return, which closes the dialog and with it the picker.
    const QString sku = shownSkus(picker)[1];
    pressKeyOnFocus(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !dialogOpen(); }));
    ASSERT_EQ(state().CartItemsState().size(), 1);
    EXPECT_EQ(state().CartItemsState()[0].sku(), sku);
    EXPECT_EQ(state().CartItemsState()[0].qty(), 1);
}

TEST_F(ItemPicker, ClickingARowOutsideItsButtonAddsNothing)
{
    state().setCartItemsState({});
    auto *picker = openLoaded();
    clickNamed(picker, "itemRow0");
    // Lets a close queued by the click take effect, so that the check below does not pass merely
    // by being early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(state().CartItemsState().isEmpty());
    // The save button ends the dialog without adding an item.
    test_support::click(picker->findChild<QAbstractButton *>("saveButton"));
    EXPECT_TRUE(spinUntil([&] { return !dialogOpen(); }));
    EXPECT_TRUE(state().CartItemsState().isEmpty());
}

TEST_F(ItemPicker, ASkuOpensAsSelectableText)
{
    auto *picker = openLoaded();
    search(picker, "skuSearchField", "AIR-001");
    // Narrows the row's rectangle to the part that holds the SKU, so the click lands on that text.
    const QRect sku = itemRowGeometry(picker->controlRect("itemRow0")).sku;
    test_support::click(picker->itemList()->viewport(), sku.center());
    QLineEdit *text = nullptr;
    // The assignment inside the condition is intended: it keeps the field as soon as it exists,
    // and a null pointer means keep waiting.
    ASSERT_TRUE(
        spinUntil([&] { return (text = picker->itemList()->findChild<QLineEdit *>("skuText")); }));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->selectedText(), "AIR-001");
}

TEST_F(ItemPicker, AFailedReloadKeepsTheLastGoodCatalogue)
{
    openLoaded();
    // A copy taken before the second opening, to compare the store with after the failed reload.
    const QList<ItemsStruct> good = state().itemLists().toList();
    test_support::click(window.findChild<QAbstractButton *>("saveButton"));
    ASSERT_TRUE(spinUntil([&] { return !dialogOpen(); }));

    // No back office answers at this address, so the next request fails to connect and is recorded
    // with status -1.
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    // Uses open() because openLoaded() would empty the very catalogue that has to survive.
    auto *picker = open<ModalListItemsWidget>(QSize(960, 500));
    ASSERT_TRUE(spinUntil([&] { return picker->model().itemsResponse.has_value(); }, 15000));
    EXPECT_EQ(picker->model().itemsResponse->statusCode, -1);
    EXPECT_EQ(state().itemLists().toList(), good);
    EXPECT_EQ(picker->rows()->rowCount(), good.size());
}

TEST_F(ItemPicker, AReloadEndingAfterTheDialogHasGoneStillReachesTheStore)
{
    // An old catalogue of one item that the back office does not have, so its disappearance proves
    // that the reply replaced it.
    state().setItemLists({ ItemsStruct({ .sku = "LAMA-1" }) });
    auto *dialog = new FFDialogContent;
    auto *model = new ModalListItemsModel;
    // The reload has already begun when this returns. The QPointer turns null once the dialog is
    // deleted, which lets the task notice that the dialog has gone.
    QCoro::Task<LoadOutcome> reload = model->reloadCatalogue(QPointer<FFDialogContent>(dialog));
    // Both gone before the reply: no event has been handled since the request.
    delete model;
    delete dialog;
    // Runs the event loop until the task ends. From here on it has to do without the model and the
    // dialog and still write to the shared state.
    const LoadOutcome outcome = run(std::move(reload));
    EXPECT_EQ(outcome.unreadableRecords, 0);
    EXPECT_FALSE(state().findItemBySku("LAMA-1").has_value());
    EXPECT_TRUE(state().findItemBySku("KPS-001").has_value());
    // Pending writes must reach the storage before a second state reads from it.
    run(state().secureStorage->flush());
    // A second state on the same storage stands for the next start of the app: it must find the
    // new catalogue and not the old one.
    FFAppState restarted;
    run(restarted.initializePersistedState(state().secureStorage));
    EXPECT_TRUE(restarted.findItemBySku("KPS-001").has_value());
    EXPECT_FALSE(restarted.findItemBySku("LAMA-1").has_value());
}

TEST_F(ItemPicker, PickingAtOnceStillLetsTheReloadReachTheScanner)
{
    state().setCartItemsState({});
    state().setCartOrderType(0);
    // The price of 1 marks an outdated entry for an item that the back office does list.
    const ItemsStruct stale({ .sku = "KPS-001", .product = ProductsStruct({ .price = 1 }) });
    state().setItemLists({ stale });
    // Not openLoaded(): the click must hit the outdated row while the reload is still under way.
    auto *picker = open<ModalListItemsWidget>(QSize(960, 500));
    clickNamed(picker, "addToCartButton0");
    ASSERT_TRUE(spinUntil([&] { return !dialogOpen(); }));
    ASSERT_EQ(state().CartItemsState().size(), 1);
    // The store began with one item, so more than one means that the reply has arrived although
    // the dialog closed first.
    EXPECT_TRUE(spinUntil([&] { return state().itemLists().size() > 1; }, 15000))
        << "the reload was lost with the dialog";
    EXPECT_TRUE(state().findItemBySku("AIR-001").has_value());
}

TEST_F(ItemPicker, AnItemWithoutAPriceForTheOrderTypeIsRefusedAndTheDialogStays)
{
    state().setCartItemsState({});
    state().setCartOrderType(4);
    auto *picker = openLoaded();
    QList<ItemsStruct> items = state().itemLists().toList();
    // Has a base price of 5000 but no price for order type 4, so the base price must not be used
    // in its place.
    items.prepend(ItemsStruct(
        { .sku = "BARU-1", .product = ProductsStruct({ .name = "Baru", .price = 5000 }) }));
    // Set after the reload has finished, since the reply would otherwise overwrite the added item.
    // The open picker follows the store and shows the new row.
    state().setItemLists(items);
    search(picker, "skuSearchField", "BARU-1");
    ASSERT_EQ(shownSkus(picker), QStringList("BARU-1"));
    clickNamed(picker, "addToCartButton0");
    QLabel *message = nullptr;
    // The message is looked for in the window, since it need not be a child of the dialog.
    ASSERT_TRUE(spinUntil([&] { return (message = window.findChild<QLabel *>("snackBar")); }));
    EXPECT_EQ(message->text(), "Harga belum diatur untuk tipe pesanan ini");
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(state().CartItemsState().isEmpty());
    // The state is shared with later tests, so the order type goes back to 0.
    state().setCartOrderType(0);
}

TEST_F(ItemPicker, AProductWithoutImageShowsTheErrorImage)
{
    auto *picker = openLoaded();
    const auto imageOf = [&](const QString &sku) {
        const QModelIndex row = picker->rows()->index(rowOfSku(picker, sku));
        const QString url = row.data(ItemListModel::ImageUrlRole).toString();
        (void)row.data(Qt::DecorationRole); // asks for the picture
        // The first request only starts the loading. The picture is read again once the state is
        // no longer Pending, because until then it is not the final one.
        spinUntil(
            [&] { return ItemImages::shared().state(url) != ItemImages::State::Pending; }, 10000);
        return std::pair(url, row.data(Qt::DecorationRole).value<QPixmap>().toImage());
    };
    const auto [withoutImage, fallback] = imageOf("PSG-001"); // "Pisang Goreng"
    EXPECT_TRUE(withoutImage.isEmpty()) << withoutImage.toStdString();
    EXPECT_EQ(ItemImages::shared().state(withoutImage), ItemImages::State::Failed);
    // Compared as QImage, because QPixmap has no equality operator.
    EXPECT_EQ(fallback, ItemImages::errorImage().toImage());
    EXPECT_EQ(fallback.size(), QSize(40, 40));

    const auto [withImage, picture] = imageOf("AIR-001");
    EXPECT_EQ(ItemImages::shared().state(withImage), ItemImages::State::Loaded);
    EXPECT_NE(picture, ItemImages::errorImage().toImage());
}

// ---- the discount dialog ------------------------------------------------------

class DiscountDialog : public DialogsTest {
protected:
    ModalDiscountWidget *openListed()
    {
        auto *dialog = open<ModalDiscountWidget>(QSize(700, 300));
        // The rows are built from the reply, so the first row's button shows that the list has
        // arrived.
        EXPECT_TRUE(spinUntil(
            [&] { return dialog->findChild<QWidget *>("chooseDiscountButton0"); }, 10000));
        return dialog;
    }

    // Row labels are numbered from 0 without gaps, so the first missing number ends the search and
    // gives -1. Tests look rows up by name because the order of the discounts is not fixed.
    static int rowNamed(ModalDiscountWidget *dialog, const QString &name)
    {
        for (int i = 0;; ++i) {
            auto *label = dialog->findChild<QLabel *>(QStringLiteral("discountName%1").arg(i));
            if (!label)
                return -1;
            if (label->text() == name)
                return i;
        }
    }

    // Flushes first, so that the value read is the one last set and not one still waiting to be
    // written.
    static std::optional<QString> stored(const char *key)
    {
        run(state().secureStorage->flush());
        return run(state().secureStorage->read(QString::fromLatin1(key)));
    }
};

TEST_F(DiscountDialog, ShowsTheSpinnerUntilTheListThenOneRowPerDiscount)
{
    // Not openListed(), which returns only after the list has arrived, when the spinner is already
    // hidden.
    auto *dialog = open<ModalDiscountWidget>(QSize(700, 300));
    auto *spinner = dialog->findChild<QWidget *>("discountSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->size(), QSize(50, 50));
    // Button 2 belongs to the third row, so all three discounts of the demo data are listed by
    // then.
    ASSERT_TRUE(
        spinUntil([&] { return dialog->findChild<QWidget *>("chooseDiscountButton2"); }, 10000));
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel *>("discountTitle")->text(), "Pilih diskon tambahan");
    const int row = rowNamed(dialog, "Diskon 15%");
    ASSERT_GE(row, 0);
    EXPECT_EQ(
        dialog->findChild<QLabel *>(QStringLiteral("discountAmount%1").arg(row))->text(), "15");
    // The type is shown just as the back office spells it, misspelling included.
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("discountType%1").arg(row))->text(),
        "percentange");
}

struct Choice {
    const char *name;
    QString discount;
    qint64 subtotal;
    // The sum taken off the cart, as opposed to `amount`, which is the discount's own figure: 10
    // for ten percent, 5000 for a fixed sum.
    qint64 cartDiscount;
    qint64 amount;
    QString type;
};

void PrintTo(const Choice &c, std::ostream *out)
{
    *out << c.name;
}

class DiscountChoices : public DiscountDialog, public ::testing::WithParamInterface<Choice> { };

TEST_P(DiscountChoices, StoresTheDiscountAndCloses)
{
    const Choice &c = GetParam();
    // Set before choosing, because a percentage is worked out from the subtotal.
    state().setCartSubtotal(c.subtotal);
    auto *dialog = openListed();
    const int row = rowNamed(dialog, c.discount);
    ASSERT_GE(row, 0);
    test_support::click(
        dialog->findChild<QWidget *>(QStringLiteral("chooseDiscountButton%1").arg(row)));
    ASSERT_TRUE(spinUntil([&] { return !dialogOpen(); }));

    EXPECT_EQ(state().cartDiscount(), c.cartDiscount);
    EXPECT_EQ(state().cartDiscountAmount(), c.amount);
    EXPECT_EQ(state().cartDiscountType(), c.type);
    EXPECT_EQ(stored("ff_cartDiscountAmount"), QString::number(c.amount));
    EXPECT_EQ(stored("ff_cartDiscountType"), c.type);

    const auto reply = run(DirectusDevGroup::getDiscountsCall.call(*currentAuthenticationToken()));
    // Finds the id by name, since the test does not know it beforehand. The name is placed between
    // single quotes, so a name containing one would break the query.
    const auto id = reply.get(QStringLiteral("$.data[?@.name == '%1'].id").arg(c.discount));
    ASSERT_TRUE(id);
    EXPECT_EQ(state().selectedDiscount(), jsonText(&*id));
}

// 10% of 85000 is 8500 and 15% is 12750. 15% of 99999 is 14999.85, which must be cut to 14999 and
// not rounded up. The type "percentange" has to count as a percentage too, whereas a fixed
// discount is taken as it stands.
INSTANTIATE_TEST_SUITE_P(Discounts, DiscountChoices,
    ::testing::Values(Choice { "Percentage", "Diskon 10%", 85000, 8500, 10, "percentage" },
        Choice { "Fixed", "Potongan 5000", 85000, 5000, 5000, "fixed" },
        Choice { "MisspeltPercentage", "Diskon 15%", 85000, 12750, 15, "percentange" },
        Choice { "PercentageTruncated", "Diskon 15%", 99999, 14999, 15, "percentange" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DiscountDialog, TheKeyboardMovesWithDownAndChoosesWithEnter)
{
    state().setCartSubtotal(85000);
    auto *dialog = openListed();
    auto focusName = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    };
    // The dialog focuses the first button by itself; the keys below depend on that starting point.
    ASSERT_TRUE(spinUntil([&] { return focusName() == "chooseDiscountButton0"; }, 2000))
        << focusName().toStdString();
    // Down, Down, Up goes from button 0 to 1, 2 and back to 1, so both directions are covered.
    pressKeyOnFocus(Qt::Key_Down);
    pressKeyOnFocus(Qt::Key_Down);
    pressKeyOnFocus(Qt::Key_Up);
    ASSERT_EQ(focusName(), "chooseDiscountButton1");
    const QString name = dialog->findChild<QLabel *>("discountName1")->text();
    pressKeyOnFocus(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !dialogOpen(); }));
    const auto reply = run(DirectusDevGroup::getDiscountsCall.call(*currentAuthenticationToken()));
    const auto id = reply.get(QStringLiteral("$.data[?@.name == '%1'].id").arg(name));
    ASSERT_TRUE(id);
    EXPECT_EQ(state().selectedDiscount(), jsonText(&*id));
}

TEST_F(DiscountDialog, ClosingByAnOutsideClickChangesNothing)
{
    // Values that no discount in the list would produce together, so any write by the closing
    // dialog shows up.
    state().setCartDiscount(123);
    state().setCartDiscountAmount(7);
    state().setCartDiscountType(QStringLiteral("fixed"));
    state().setSelectedDiscount(QStringLiteral("earlier"));
    openListed();
    // The barrier covers the window around the content, and this point in its corner lies outside
    // the 700 by 300 dialog.
    test_support::click(openDialog(&window), QPoint(5, 5));
    ASSERT_TRUE(spinUntil([&] { return !dialogOpen(); }));
    EXPECT_EQ(state().cartDiscount(), 123);
    EXPECT_EQ(state().cartDiscountAmount(), 7);
    EXPECT_EQ(state().cartDiscountType(), "fixed");
    EXPECT_EQ(state().selectedDiscount(), "earlier");
}

TEST_F(DiscountDialog, ANotificationAsksAgainAndAFailedAnswerKeepsTheLastGoodListAndSaysSo)
{
    auto *dialog = openListed();
    // A copy, so the comparison at the end does not follow changes made to the model.
    const QList<Json> listed = dialog->model().offered.rows;
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_FALSE(dialog->findChild<QWidget *>("discountsFromLastLoad")->isVisible());
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    // Notifies the listeners without changing a value; the open dialog answers by asking for the
    // discounts again, this time in vain.
    state().update();
    ASSERT_TRUE(
        spinUntil([&] { return dialog->model().discountsResponse->statusCode == -1; }, 10000));
    // Waited for separately, because the notice appears with a redraw that may come after the
    // response is recorded.
    EXPECT_TRUE(spinUntil(
        [&] { return dialog->findChild<QWidget *>("discountsFromLastLoad")->isVisible(); }));
    EXPECT_EQ(dialog->model().offered.rows, listed);
    // The old rows must stay on offer, with neither an empty list nor the spinner in their place.
    EXPECT_NE(dialog->findChild<QWidget *>("chooseDiscountButton0"), nullptr);
    EXPECT_FALSE(dialog->findChild<QWidget *>("discountSpinner")->isVisible());
    EXPECT_TRUE(dialogOpen());
}

} // namespace
