/*
 * Drives the buttons, drop-down, tab bar and debouncer as a user would, with clicks and keys, and
 * checks what each shows and reports. GatedAction holds a button's action open so that the busy
 * state can be examined, while the two harnesses keep a controller, its widget and the list of
 * reported changes together. Work that ends later is awaited with spinUntil, which lets the event
 * loop run. In the fixtures, whatever a widget points to is declared before it and so outlives it.
 */
#include "ff/widgets/ff_button_tabbar.h"
#include "ff/widgets/ff_debounce.h"
#include "ff/widgets/ff_drop_down.h"
#include "ff/widgets/ff_icon_button.h"
#include "ff/widgets/ff_progress_indicator.h"
#include "ff/widgets/ff_tab_controller.h"
#include "ff/widgets/ff_text_fit.h"
#include "ff/widgets/ff_widgets.h"
#include "support/store_fixture.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QLineEdit>
#include <QListWidget>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using test_support::spinUntil;

namespace {

// An action that counts its runs and waits until the test opens the gate;
// it may fail after that.
struct GatedAction {
    // Counts starts, before the wait, so a test can check it straight after a click.
    int runs = 0;
    // Counts passed gates, including runs that then throw.
    int ended = 0;
    bool failAfterGate = false;
    // Null until the first run and replaced by each new one, so only the latest run can be let go.
    std::unique_ptr<QPromise<void>> gate;

    // The action keeps a pointer to this object and uses it again after the wait, so the object
    // must outlive any run in progress.
    FFAction action()
    {
        return [this]() -> QCoro::Task<> {
            ++runs;
            gate = std::make_unique<QPromise<void>>();
            gate->start();
            co_await gate->future();
            ++ended;
            if (failAfterGate)
                throw std::runtime_error("Order Gagal");
        };
    }
    // Needs a run that has started; before that there is no gate. The waiting action goes on once
    // the event loop has run, so callers spin afterwards.
    void open() { gate->finish(); }
};

// Without a width the button is as wide as its label plus 24 on either side.
FFButtonOptions printButtonOptions(std::optional<int> width = std::nullopt)
{
    return FFButtonOptions {
        .textStyle = TextStyle { .family = "Maven Pro",
            .fontSize = 16,
            .fontWeight = 500,
            .color = QColor(Qt::white) },
        .height = 40,
        .width = width,
        .labelInset = QMargins(24, 0, 24, 0),
        .color = QColor(0xFFA23576),
        .borderRadius = 8,
    };
}

// ---- FFButtonWidget

TEST(FFButtonWidget, SecondClickWhileBusyRunsTheActionOnce)
{
    // Declared before the page, so the page and its button go first and the action's counters are
    // still there.
    GatedAction gated;
    QWidget page;
    new FFButtonWidget(
        "printButton", "Print Nota", gated.action(), printButtonOptions(), {}, &page);
    page.show();
    auto *button = page.findChild<FFButtonWidget *>("printButton");
    ASSERT_TRUE(button);

    test_support::click(button);
    // Comes while the first action waits at the gate and must be dropped, not queued: the count is
    // still 1 after the gate opens and becomes 2 only with the third click.
    test_support::click(button);
    EXPECT_EQ(gated.runs, 1);
    EXPECT_TRUE(button->isBusy());

    gated.open();
    ASSERT_TRUE(spinUntil([&] { return !button->isBusy(); }));
    test_support::click(button);
    EXPECT_EQ(gated.runs, 2);
    gated.open();
    // Lets the second run end before the locals go, so no action is left waiting.
    ASSERT_TRUE(spinUntil([&] { return !button->isBusy(); }));
}

class ButtonKey : public ::testing::TestWithParam<Qt::Key> { };

// A till is worked from the keyboard: a focused button answers Enter as well
// as Space, while a click leaves the keyboard in the field that had it.
TEST_P(ButtonKey, PressesTheFocusedButton)
{
    GatedAction gated;
    QWidget page;
    auto *field = new QLineEdit(&page);
    auto *button
        = new FFButtonWidget("payButton", "Bayar", gated.action(), printButtonOptions(), {}, &page);
    // Moves the button below the field so that the two do not overlap.
    button->move(0, 40);
    page.show();
    page.activateWindow();
    field->setFocus();
    // Focus arrives only once the window is active, which takes some turns of the event loop.
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }, 1000));
    test_support::click(button);
    EXPECT_EQ(gated.runs, 1);
    EXPECT_TRUE(field->hasFocus()) << "a click keeps the keyboard where it was";
    gated.open();
    ASSERT_TRUE(spinUntil([&] { return !button->isBusy(); }));

    // The button refuses focus from a click but must take it from Tab, so both ways are checked on
    // the same button.
    test_support::pressKeyOnFocus(Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    test_support::pressKeyOnFocus(GetParam());
    EXPECT_EQ(gated.runs, 2);
    gated.open();
    ASSERT_TRUE(spinUntil([&] { return !button->isBusy(); }));
}

INSTANTIATE_TEST_SUITE_P(FFButtonWidget, ButtonKey,
    ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space), [](const auto &info) {
        // Google Test allows only letters, digits and underscores in these names, and they must
        // differ.
        return std::string(info.param == Qt::Key_Return ? "Return"
                : info.param == Qt::Key_Enter           ? "Enter"
                                                        : "Space");
    });

// The parameter is the fixed width, or empty for a width that follows the label.
class ButtonWidth : public ::testing::TestWithParam<std::optional<int>> { };

TEST_P(ButtonWidth, SpinnerTakesTheLabelsPlaceAtTheSameSize)
{
    GatedAction gated;
    FFButtonWidget button(
        "printButton", "Print Nota", gated.action(), printButtonOptions(GetParam()));
    button.show();
    // Taken before the click, as the layout around the button must not jump when the spinner
    // replaces the label.
    const QSize idle = button.size();
    const QSize idleHint = button.sizeHint();
    if (GetParam())
        EXPECT_EQ(idle.width(), *GetParam());
    else
        EXPECT_GT(idle.width(), 48); // the label's width plus its inset

    test_support::click(&button);
    auto *spinner = button.findChild<FFCircularProgressIndicator *>("busySpinner");
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->size(), QSize(23, 23));
    EXPECT_EQ(spinner->geometry().center(), button.rect().center());
    // The spinner takes the label's colour, which is white in these options.
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    EXPECT_EQ(button.size(), idle);
    EXPECT_EQ(button.sizeHint(), idleHint);

    gated.open();
    ASSERT_TRUE(spinUntil([&] { return !button.isBusy(); }));
    EXPECT_FALSE(spinner->isVisible());
}

INSTANTIATE_TEST_SUITE_P(FFButtonWidget, ButtonWidth, ::testing::Values(std::nullopt, 150),
    [](const auto &info) { return info.param ? "FixedWidth" : "LabelWidth"; });

TEST(FFButtonWidget, SpinnerIsWhiteWhenTheStyleHasNoColour)
{
    FFButtonOptions options = printButtonOptions();
    // A default QColor is invalid, which stands for a style that sets no colour.
    options.textStyle.color = QColor();
    FFButtonWidget button("b", "Simpan", {}, options);
    EXPECT_EQ(button.findChild<FFCircularProgressIndicator *>()->color(), QColor(Qt::white));
    options.textStyle.color = QColor(0xFF14181B);
    button.setOptions(options);
    // New options must reach the spinner that already exists, not just one made later.
    EXPECT_EQ(button.findChild<FFCircularProgressIndicator *>()->color(), QColor(0xFF14181B));
}

TEST(FFButtonWidget, ActionFailingAtOnceLeavesTheButtonPressable)
{
    test_support::LogCapture log;
    int runs = 0;
    // The co_return is never reached, but it makes the lambda a coroutine. Without it the
    // exception would leave the call itself instead of being kept in the task, and another path
    // would be tested.
    FFAction failing = [&runs]() -> QCoro::Task<> {
        ++runs;
        throw std::runtime_error("Order Gagal");
        co_return;
    };
    FFButtonWidget button("payButton", "Bayar Sekarang", failing, printButtonOptions());
    button.show();

    test_support::click(&button);
    // No spinning is needed: the action failed before its first wait, so it was over when the
    // click returned.
    EXPECT_FALSE(button.isBusy());
    test_support::click(&button);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log.count("Button action failed: Order Gagal"), 2);
}

TEST(FFButtonWidget, ActionFailingLaterLeavesTheButtonPressable)
{
    test_support::LogCapture log;
    GatedAction gated;
    gated.failAfterGate = true;
    FFButtonWidget button("payButton", "Bayar Sekarang", gated.action(), printButtonOptions());
    // Waiting for the signal rather than for isBusy() shows that it is also sent after a failure,
    // and once per run.
    QSignalSpy finished(&button, &FFButtonWidget::actionFinished);
    button.show();

    test_support::click(&button);
    ASSERT_TRUE(button.isBusy());
    gated.open();
    ASSERT_TRUE(spinUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(button.isBusy());
    EXPECT_EQ(log.count("Button action failed: Order Gagal"), 1);

    test_support::click(&button);
    EXPECT_EQ(gated.runs, 2);
    gated.open();
    ASSERT_TRUE(spinUntil([&] { return finished.count() == 2; }));
}

TEST(FFButtonWidget, ButtonGoneBeforeItsActionEndsIsLeftAlone)
{
    GatedAction gated;
    // On the heap, so that it can be deleted while its action waits.
    auto *button = new FFButtonWidget("b", "Print Nota", gated.action(), printButtonOptions());
    test_support::click(button);
    ASSERT_TRUE(button->isBusy());
    delete button;
    // The action resumes here and reads its captured pointer, so its function object must have
    // outlived the button.
    gated.open();
    // The action ends after its button has gone; the guard must not touch it.
    ASSERT_TRUE(spinUntil([&] { return gated.ended == 1; }));
    // Delivers what the end of the action may have queued, so a late access to the deleted button
    // would happen inside this test.
    QCoreApplication::processEvents();
    EXPECT_EQ(gated.runs, 1);
}

TEST(FFButtonWidget, IconOnlyFormSizesToItsIcon)
{
    FFButtonOptions options = printButtonOptions();
    options.textStyle.fontSize = 0;
    options.iconInset = QMargins(4, 0, 4, 0);
    options.labelInset = QMargins();
    FFButtonWidget button("deleteButton", "", {}, options, FFIcon::of(fa::trashCan, 20));
    // The icon's 20 plus 4 on either side is 28; the height of 40 comes from the options. The
    // empty label adds nothing.
    EXPECT_EQ(button.sizeHint(), QSize(28, 40));
}

// A share of room and what it should do to the label: leave it, shrink it, or shrink it and cut it
// short.
struct FitCase {
    qreal room; // a share of the label's width at its own size
    bool shrinks;
    bool elides;
};

class LabelFit : public ::testing::TestWithParam<FitCase> { };

TEST_P(LabelFit, ShrinksDownToTwelveThenElides)
{
    const QString label = QStringLiteral("Bayar Transaksi");
    QFont font("Maven Pro");
    font.setPixelSize(20);
    // Measured with the font in use, so the cases hold even if another font stands in for the
    // named one.
    const qreal room = GetParam().room * oneLineWidth(label, font);
    const FittedText fitted = fitOneLine(label, font, room);
    // Starting at 20 pixels, a share of 0.8 needs about 16 and fits by shrinking alone. A share of
    // 0.4 would need about 8, below the floor of 12, so the text is also cut and ends in an
    // ellipsis.
    EXPECT_EQ(fitted.font.pixelSize() < 20, GetParam().shrinks);
    EXPECT_GE(fitted.font.pixelSize(), 12);
    EXPECT_EQ(fitted.text.endsWith(QChar(0x2026)), GetParam().elides);
    EXPECT_LE(oneLineWidth(fitted.text, fitted.font), room);
    if (GetParam().elides) {
        // Cutting is the last resort: the text may lose letters only once the font is at its
        // smallest.
        EXPECT_EQ(fitted.font.pixelSize(), 12);
    }
}

INSTANTIATE_TEST_SUITE_P(FFButtonWidget, LabelFit,
    ::testing::Values(
        FitCase { 1.2, false, false }, FitCase { 0.8, true, false }, FitCase { 0.4, true, true }),
    [](const auto &info) { return "Room" + std::to_string(int(info.param.room * 100)); });

// ---- FFIconButton

TEST(FFIconButton, IgnoresPressesWhileBusyAndKeepsItsIcon)
{
    GatedAction gated;
    const FFIcon icon = FFIcon::of(fa::xmark, 24, QColor(0xFFFF5963));
    FFIconButton button("closeButton", icon, gated.action(),
        { .borderRadius = 8, .buttonSize = 40, .fillColor = QColor(Qt::white) });
    button.show();
    EXPECT_EQ(button.size(), QSize(40, 40));

    test_support::click(&button);
    test_support::click(&button);
    EXPECT_EQ(gated.runs, 1);
    EXPECT_TRUE(button.isBusy());
    // Unlike the text button, this one has no spinner and shows its icon all through the action.
    EXPECT_EQ(button.findChild<FFCircularProgressIndicator *>(), nullptr);
    EXPECT_EQ(button.buttonIcon(), icon);

    gated.open();
    ASSERT_TRUE(spinUntil([&] { return !button.isBusy(); }));
    test_support::click(&button);
    EXPECT_EQ(gated.runs, 2);
    gated.open();
    ASSERT_TRUE(spinUntil([&] { return !button.isBusy(); }));
}

// ---- FFDropDown

struct DropDownHarness {
    // Declared before the drop-down, which holds a pointer to it, and so destroyed after it.
    FormFieldController<QString> controller;
    // Each value passed to onChanged, in order, so a test sees a doubled or missing report.
    QList<std::optional<QString>> changes;
    std::unique_ptr<FFDropDown> dropDown;

    explicit DropDownHarness(std::optional<QString> initial, bool searchable = false)
        : controller(std::move(initial))
    {
        dropDown = std::make_unique<FFDropDown>("customerDropDown", &controller,
            FFDropDownConfig {
                .hintText = "Pilih pelanggan",
                .options = { "c1", "c2", "c3" },
                .optionLabels = { "Adi", "Budi", "Citra Budiman" },
                .onChanged = [this](const std::optional<QString> &value) { changes.append(value); },
                .width = 240,
                .height = 50,
                .isSearchable = searchable,
                .searchHintText = "Cari...",
            });
        dropDown->show();
    }

    QListWidget *list() const { return dropDown->findChild<QListWidget *>("dropDownList"); }
    QLineEdit *search() const { return dropDown->findChild<QLineEdit *>("dropDownSearch"); }
    // Filtering hides rows instead of removing them, so the count of the list alone would not show
    // what the user sees.
    QStringList shownEntries() const
    {
        QStringList shown;
        for (int row = 0; row < list()->count(); ++row)
            if (!list()->item(row)->isHidden())
                shown << list()->item(row)->text();
        return shown;
    }
};

// A value of the controller with the text expected for it and whether that text is the hint.
struct ShownCase {
    std::optional<QString> value;
    bool hint;
    const char *text;
};

class DropDownShows : public ::testing::TestWithParam<ShownCase> { };

// A value that is not among the options, such as "c9", shows the hint just like no value at all.
TEST_P(DropDownShows, HintUnlessTheValueIsAnOption)
{
    DropDownHarness h(GetParam().value);
    EXPECT_EQ(h.dropDown->showsHint(), GetParam().hint);
    EXPECT_EQ(h.dropDown->shownText(), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(FFDropDown, DropDownShows,
    ::testing::Values(ShownCase { QString("c2"), false, "Budi" },
        ShownCase { QString("c9"), true, "Pilih pelanggan" },
        ShownCase { std::nullopt, true, "Pilih pelanggan" }),
    [](const auto &info) { return info.param.value ? info.param.value->toStdString() : "Empty"; });

TEST(FFDropDown, SearchKeepsMatchingLabelsIgnoringCase)
{
    DropDownHarness h(std::nullopt, true);
    h.dropDown->showPopup();
    ASSERT_TRUE(h.search());
    ASSERT_TRUE(h.search()->isVisible());
    // The row that holds the field is as high as the drop-down itself.
    EXPECT_EQ(h.search()->parentWidget()->height(), 50);

    test_support::typeText(h.search(), "bud");
    // The match may start inside the label: "bud" also finds "Citra Budiman".
    EXPECT_EQ(h.shownEntries(), QStringList({ "Budi", "Citra Budiman" }));

    h.dropDown->hidePopup();
    // Closing clears the filter, so the next opening starts with the full list.
    EXPECT_TRUE(h.search()->text().isEmpty());
    EXPECT_EQ(h.shownEntries(), QStringList({ "Adi", "Budi", "Citra Budiman" }));
}

TEST(FFDropDown, PlainFormHasNoSearchField)
{
    DropDownHarness h(std::nullopt, false);
    h.dropDown->showPopup();
    EXPECT_TRUE(h.dropDown->isPopupVisible());
    // The field exists in both forms and is merely hidden here; a null pointer would end the test.
    EXPECT_FALSE(h.search()->isVisible());
}

TEST(FFDropDown, SettingTheControllerFromCodeReportsOnce)
{
    DropDownHarness h(QString("c1"));
    // Goes past the popup, and still has to update the shown label and reach onChanged.
    h.controller.setValue(QString("c3"));
    EXPECT_EQ(h.changes, (QList<std::optional<QString>> { QString("c3") }));
    EXPECT_EQ(h.dropDown->shownText(), "Citra Budiman");

    // Setting the value it already has is no change and reports nothing.
    h.controller.setValue(QString("c3"));
    EXPECT_EQ(h.changes.size(), 1);
}

TEST(FFDropDown, ChoosingAnEntryWritesTheControllerOnce)
{
    DropDownHarness h(QString("c1"), true);
    // Opens the popup on each call, because choosing an entry closes it. The row's rectangle is in
    // viewport coordinates, hence the click goes to the viewport and not to the list.
    auto clickRow = [&](int row) {
        h.dropDown->showPopup();
        QListWidget *list = h.list();
        test_support::click(list->viewport(), list->visualItemRect(list->item(row)).center());
    };

    clickRow(1);
    EXPECT_EQ(h.controller.value(), QString("c2"));
    EXPECT_EQ(h.changes, (QList<std::optional<QString>> { QString("c2") }));
    EXPECT_FALSE(h.dropDown->isPopupVisible());

    // Choosing the entry that is already set closes the popup without a second report.
    clickRow(1);
    EXPECT_EQ(h.changes.size(), 1);
}

struct KeyboardChoice {
    const char *name;
    std::optional<QString> initial;
    bool searchable;
    // Runs after the drop-down has the focus and includes the key that opens the popup.
    std::function<void()> keys;
    std::optional<QString> chosen;
};

// Google Test finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const KeyboardChoice &c, std::ostream *out)
{
    *out << c.name;
}

class DropDownKeyboard : public ::testing::TestWithParam<KeyboardChoice> { };

// The popup opens on the chosen entry, highlighted, and the arrow keys move
// from there, also while the search field has the keyboard.
TEST_P(DropDownKeyboard, ChoosesWithoutTheMouse)
{
    const KeyboardChoice &c = GetParam();
    DropDownHarness h(c.initial, c.searchable);
    h.dropDown->activateWindow();
    h.dropDown->setFocus();
    ASSERT_TRUE(test_support::spinUntil([&] { return h.dropDown->hasFocus(); }, 1000));
    c.keys();
    // The result is left unused, because the check below reports a popup that is still open.
    test_support::spinUntil([&] { return !h.dropDown->isPopupVisible(); }, 500);
    EXPECT_FALSE(h.dropDown->isPopupVisible());
    EXPECT_EQ(h.controller.value(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(FFDropDown, DropDownKeyboard,
    ::testing::Values(KeyboardChoice { "SpaceDownEnter", QString("c1"), false,
                          [] {
                              // Space opens on c1, Down moves to c2 and Return takes it.
                              test_support::pressKeyOnFocus(Qt::Key_Space);
                              test_support::pressKeyOnFocus(Qt::Key_Down);
                              test_support::pressKeyOnFocus(Qt::Key_Return);
                          },
                          QString("c2") },
        KeyboardChoice { "ArrowsWhileSearching", QString("c2"), true,
            [] {
                // Return opens on c2. Down then has to reach the list although the search field
                // has the keyboard, and ends on c3.
                test_support::pressKeyOnFocus(Qt::Key_Return);
                test_support::pressKeyOnFocus(Qt::Key_Down);
                test_support::pressKeyOnFocus(Qt::Key_Return);
            },
            QString("c3") },
        KeyboardChoice { "TypedSearchThenEnter", std::nullopt, true,
            [] {
                // Down opens the popup with nothing chosen. The typed "cit" leaves only "Citra
                // Budiman", and Return takes that entry without a further arrow key.
                test_support::pressKeyOnFocus(Qt::Key_Down);
                // The focused widget is looked up when the keys are sent, by then the one inside
                // the open popup.
                test_support::deliver([] { QTest::keyClicks(QApplication::focusWidget(), "cit"); });
                test_support::pressKeyOnFocus(Qt::Key_Return);
            },
            QString("c3") },
        KeyboardChoice { "EscKeepsTheValue", QString("c1"), false,
            [] {
                // The first Down opens on c1 and the second moves to c2. Escape must drop that
                // highlight and leave c1 in the controller.
                test_support::pressKeyOnFocus(Qt::Key_Down);
                test_support::pressKeyOnFocus(Qt::Key_Down);
                test_support::pressKeyOnFocus(Qt::Key_Escape);
            },
            QString("c1") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FFDropDown, OpensWithTheChosenEntryCurrent)
{
    DropDownHarness h(QString("c3"));
    h.dropDown->showPopup();
    // "c3" is the third option, hence row 2.
    EXPECT_EQ(h.list()->currentRow(), 2);
    EXPECT_TRUE(h.list()->item(2)->isSelected());
}

TEST(FFDropDown, StopsListeningWhenDestroyed)
{
    DropDownHarness h(std::nullopt);
    EXPECT_TRUE(h.controller.hasListeners());
    h.dropDown.reset();
    EXPECT_FALSE(h.controller.hasListeners());
    // A listener left behind would be called here after its widget has gone.
    h.controller.setValue(QString("c1"));
    EXPECT_TRUE(h.changes.isEmpty());
}

TEST(FFDropDown, OutlivingItsControllerShowsTheHint)
{
    // A page's model goes before the page's child widgets.
    auto controller = std::make_unique<FormFieldController<QString>>(QString("c1"));
    FFDropDown dropDown("outletDropDown", controller.get(),
        FFDropDownConfig {
            .hintText = "Pilih outlet", .options = { "c1" }, .optionLabels = { "Pusat" } });
    EXPECT_EQ(dropDown.shownText(), "Pusat");
    // The drop-down has to notice that its controller is gone: it gives up the pointer and treats
    // the value as empty, instead of reading freed memory.
    controller.reset();
    EXPECT_EQ(dropDown.controller(), nullptr);
    EXPECT_EQ(dropDown.shownText(), "Pilih outlet");
}

// ---- FFButtonTabBar

struct TabBarHarness {
    // The order of the members matters: the bar takes the controller and the style while it is
    // built, and its callback writes to taps, so all three come first.
    FFTabController controller { 3 };
    QList<int> taps;
    FFButtonTabBarStyle style {
        .backgroundColor = QColor(0xFFA23576),
        .unselectedBackgroundColor = QColor(0xFFFFFFFF),
        .labelStyle = TextStyle { .family = "Maven Pro", .fontSize = 14, .fontWeight = 600 },
        .labelColor = QColor(0xFFFFFFFF),
        .unselectedLabelStyle
        = TextStyle { .family = "Maven Pro", .fontSize = 14, .fontWeight = 400 },
        .unselectedLabelColor = QColor(0xFF14181B),
    };
    FFButtonTabBar bar { "paymentTabs", { "Tunai", "Non Tunai", "QRIS" }, &controller, style,
        [this](int tab) { taps.append(tab); } };

    // A width of 300 divides evenly, giving each of the three tabs 100.
    TabBarHarness()
    {
        bar.resize(300, 40);
        bar.show();
    }
    // Null when there is no such tab, which the label test uses.
    QAbstractButton *tab(int i) const
    {
        return bar.findChild<QAbstractButton *>(QStringLiteral("tab%1").arg(i));
    }
    QVariantAnimation *animation() const
    {
        return bar.findChild<QVariantAnimation *>("tabAnimation");
    }
    // The expected look of a chosen tab after its animation. It writes out the label colour, which
    // the style keeps in a field of its own.
    TabLook selected() const
    {
        return { style.backgroundColor, TextStyle { "Maven Pro", 14, 600, QColor(0xFFFFFFFF) } };
    }
    TabLook unselected() const
    {
        return { style.unselectedBackgroundColor,
            TextStyle { "Maven Pro", 14, 400, QColor(0xFF14181B) } };
    }
};

TEST(FFButtonTabBar, TabsShareTheWidthEqually)
{
    TabBarHarness h;
    EXPECT_EQ(h.tab(0)->width(), 100);
    EXPECT_EQ(h.tab(1)->width(), 100);
    EXPECT_EQ(h.tab(2)->width(), 100);
}

TEST(FFButtonTabBar, TappingTheCurrentTabReportsItAndStartsNoAnimation)
{
    TabBarHarness h;
    test_support::click(h.tab(0));
    EXPECT_EQ(h.taps, QList<int>({ 0 }));
    // The tap is reported although the index does not change. The animation value rests at 1,
    // which means finished and not "never ran".
    EXPECT_FALSE(h.bar.isAnimating());
    EXPECT_EQ(h.bar.animationValue(), 1);
    EXPECT_EQ(h.bar.tabLook(0), h.selected());
}

TEST(FFButtonTabBar, TappingAnotherTabAnimatesFromZeroToOne)
{
    TabBarHarness h;
    test_support::click(h.tab(2));
    EXPECT_EQ(h.taps, QList<int>({ 2 }));
    EXPECT_EQ(h.controller.index(), 2);
    // The bar remembers the tab it comes from, as both tabs are blended during the change.
    EXPECT_EQ(h.bar.previousIndex(), 0);
    ASSERT_TRUE(h.bar.isAnimating());
    EXPECT_EQ(h.bar.animationValue(), 0);
    // At value 0 the looks have not begun to move: the new tab still looks unselected and the old
    // one selected, though the index is already 2.
    EXPECT_EQ(h.bar.tabLook(2), h.unselected());
    EXPECT_EQ(h.bar.tabLook(0), h.selected());

    // Sets the animation's clock by hand, so the halfway check does not depend on real time. At
    // 0.5 the two backgrounds, blended in opposite directions, meet in the same colour.
    h.animation()->setCurrentTime(100);
    EXPECT_DOUBLE_EQ(h.bar.animationValue(), 0.5);
    EXPECT_EQ(h.bar.tabLook(2).background, h.bar.tabLook(0).background);

    ASSERT_TRUE(spinUntil([&] { return !h.bar.isAnimating(); }, 5000));
    EXPECT_EQ(h.bar.animationValue(), 1);
    EXPECT_EQ(h.bar.tabLook(2), h.selected());
    EXPECT_EQ(h.bar.tabLook(0), h.unselected());
    // The middle tab took no part and must come out unselected.
    EXPECT_EQ(h.bar.tabLook(1), h.unselected());
}

TEST(FFButtonTabBar, ANewControllerIsFollowedAndTheOldOneIgnored)
{
    TabBarHarness h;
    FFTabController other(3, 1);
    h.bar.setController(&other);
    EXPECT_EQ(h.bar.currentIndex(), 1);

    // The old controller still exists and changes, but the bar must have stopped listening to it.
    h.controller.setIndex(2);
    EXPECT_EQ(h.bar.currentIndex(), 1);
    other.animateTo(0);
    EXPECT_EQ(h.bar.currentIndex(), 0);
    EXPECT_TRUE(h.bar.isAnimating());
}

TEST(FFButtonTabBar, LabelsCanGrowAndShrink)
{
    TabBarHarness h;
    h.bar.setLabels({ "Tunai", "QRIS" });
    EXPECT_TRUE(h.tab(1));
    // The third tab must be gone as soon as the labels are set, without waiting for the event
    // loop.
    EXPECT_FALSE(h.tab(2));
    h.bar.setLabels({ "A", "B", "C", "D" });
    ASSERT_TRUE(h.tab(3));
    EXPECT_EQ(h.tab(3)->text(), "D");
}

} // namespace

namespace {

TEST(FFDebouncer, RunsOnceAfterTheLastCallAndFlushesInTheOrderDue)
{
    // One object for the whole process, so whatever is left waiting would outlive this test and
    // write to its local list. Each key used here is run, flushed or cancelled before the end.
    FFDebouncer &debouncer = FFDebouncer::instance();
    QStringList ran;
    // Each call with the same key replaces the waiting one and starts its 60 ms anew. The text is
    // captured by value because the loop variable changes.
    for (const char *text : { "a", "ab", "abc" })
        debouncer.debounce("field", 60, [&ran, text] { ran << QString::fromLatin1(text); });
    ASSERT_TRUE(spinUntil([&] { return !debouncer.isWaiting("field"); }, 2000));
    EXPECT_EQ(ran, QStringList { "abc" }) << "only the last call of a burst runs";

    // Two fields typed in turn and flushed together: the later edit wins.
    ran.clear();
    debouncer.debounce("second", 5000, [&] { ran << "second"; });
    debouncer.debounce("first", 4000, [&] { ran << "first"; });
    debouncer.debounce("untouched", 20, [&] { ran << "untouched"; });
    // The keys are given as second, first, but "first" is due at 4000 ms and "second" at 5000, so
    // they run in that order. A key with nothing waiting is passed over.
    debouncer.flush({ "second", "first", "never-typed" });
    EXPECT_EQ(ran, QStringList({ "first", "second" }));
    EXPECT_FALSE(debouncer.isWaiting("second"));
    // Flushing runs only the named keys, even though this one is due much sooner.
    EXPECT_TRUE(debouncer.isWaiting("untouched"));
    debouncer.cancel({ "untouched" });
    // Past the time the cancelled action was due: a later one has run.
    debouncer.debounce("later", 60, [&] { ran << "later"; });
    // "untouched" was due after 20 ms and "later" after 60, so by now it would have shown in the
    // list.
    ASSERT_TRUE(spinUntil([&] { return !debouncer.isWaiting("later"); }, 2000));
    EXPECT_EQ(ran, QStringList({ "first", "second", "later" })) << "a cancelled action never runs";
}

TEST(FFTabButton, TabReachesItAndEnterChoosesIt)
{
    QWidget window;
    FFTabController controller(2);
    int tapped = -1;
    auto *bar = new FFButtonTabBar(
        "tabs", { "Tunai", "Non Tunai" }, &controller, {}, [&](int tab) { tapped = tab; }, &window);
    window.show();
    auto *second = bar->findChild<QWidget *>("tab1");
    ASSERT_NE(second, nullptr);
    // Checks that Tab can stop here; the focus is then set directly, which keeps the test apart
    // from the tab order of the window.
    EXPECT_TRUE(second->focusPolicy() & Qt::TabFocus);
    second->setFocus();
    test_support::pressKey(second, Qt::Key_Return);
    // Return has to do the same as a click: run the callback and also move the controller.
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(controller.index(), 1);
}

} // namespace
