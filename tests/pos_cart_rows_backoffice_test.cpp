// The cart rows of the POS screen follow the cart change by change: a scan
// adds one row or changes one, a delete takes its row alone, and the rows
// left show their lines and delete their own.
#include "components/list_order_item_pos/list_order_item_pos_widget.h"
#include "ff/core/ff_util.h"
#include "support/pos_fixture.h"

#include <QApplication>
#include <QPointer>

using namespace test_support;

namespace {

using Row = QPointer<ListOrderItemPosWidget>;

// Rows are held as QPointer, so an entry turns null when its widget is destroyed, and comparing
// two lists compares widgets, not texts. That is how the tests tell a row that was kept from one
// that was rebuilt with the same contents.
class CartRows : public Pos {
protected:
    // The rows by position, as the screen names them.
    QList<Row> rows() const
    {
        // The next name is built from the number of rows found so far, so the search ends at the
        // first missing position. With Keyt1r_0, Keyt1r_1 and Keyt1r_3 present it returns two
        // rows; rowWidgets() would still count three.
        QList<Row> shown;
        while (auto *row = pos()->findChild<ListOrderItemPosWidget *>(
                   QStringLiteral("Keyt1r_%1").arg(shown.size())))
            shown << row;
        return shown;
    }
    // Every row widget there is, shown or on its way out.
    qsizetype rowWidgets() const { return pos()->findChildren<ListOrderItemPosWidget *>().size(); }
    // What each row shows, column by column.
    QList<QStringList> rowTexts() const
    {
        QList<QStringList> texts;
        for (const Row &row : rows()) {
            QStringList columns;
            // This order fixes the column indexes: 0 is the SKU, 4 the quantity and 5 the
            // subtotal. rowLines() and the repeat scan test rely on them.
            for (const char *name :
                { "lineSku", "lineProduct", "lineVariant", "linePrice", "lineQty", "lineSubtotal" })
                columns << row->findChild<QLabel *>(QString::fromLatin1(name))->text();
            texts << columns;
        }
        return texts;
    }
    // SKU and quantity of each row.
    QStringList rowLines() const
    {
        QStringList lines;
        for (const QStringList &columns : rowTexts())
            lines << columns[0] + " x" + columns[4];
        return lines;
    }
    // Events are drained once, after the last code, so rows read next show the whole batch.
    void scanAndDraw(const QStringList &codes)
    {
        for (const QString &code : codes)
            scan(code);
        drainEvents();
    }
};

TEST_F(CartRows, ANewLineAddsOneRowAndKeepsTheRowsBeforeIt)
{
    openPos();
    scanAndDraw({ "MIE-001", "EST-001" });
    const QList<Row> before = rows();
    ASSERT_EQ(before.size(), 2);

    scanAndDraw({ "AIR-001" });
    const QList<Row> after = rows();
    ASSERT_EQ(after.size(), 3);
    // A rebuilt row whose old widget is gone shows as null here; one whose old widget still lives
    // fails the comparison below.
    EXPECT_TRUE(before[0] && before[1]) << "a row of a line still there was made again";
    EXPECT_EQ(after.mid(0, 2), before);
    EXPECT_EQ(rowWidgets(), 3) << "one new row";
    EXPECT_EQ(rowLines(), QStringList({ "MIE-001 x1", "EST-001 x1", "AIR-001 x1" }));
    EXPECT_EQ(summary("subtotal"), formatNumber(FFAppState::instance().cartSubtotal(), "Rp"));
}

TEST_F(CartRows, ARepeatScanChangesOnlyThatRowsQuantityAndSubtotal)
{
    openPos();
    scanAndDraw({ "MIE-001", "EST-001", "AIR-001" });
    const QList<Row> before = rows();
    // The snapshot is edited in two cells only, so a change to any other cell of any row fails the
    // comparison.
    QList<QStringList> expected = rowTexts();

    scanAndDraw({ "EST-001" });
    ASSERT_EQ(cart().size(), 3);
    ASSERT_EQ(cart()[1].qty(), 2);
    expected[1][4] = "2";
    expected[1][5] = formatNumber(2 * cart()[1].price(), "Rp");
    EXPECT_EQ(rowTexts(), expected);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(before[0] && before[1] && before[2]) << "a row was made again";
    EXPECT_EQ(rowWidgets(), 3);
}

// The row is a position counted from 0 among the three rows drawn; left holds the two lines that
// remain, in cart order, as rowLines() writes them.
struct DeleteCase {
    const char *name;
    int row;
    QStringList left;
};

class CartRowDelete : public CartRows, public ::testing::WithParamInterface<DeleteCase> { };

// The rows left are the rows of the lines left, named by their new
// positions, and each still deletes its own line.
TEST_P(CartRowDelete, LeavesTheOtherRowsWithTheirLines)
{
    openPos();
    // The second EST-001 raises its line instead of adding one, so four scans make three rows, and
    // the x2 shows that a quantity stays with its own row.
    scanAndDraw({ "MIE-001", "EST-001", "EST-001", "AIR-001" });
    QList<Row> kept = rows();
    ASSERT_EQ(kept.size(), 3);
    // Taking the row out leaves in kept exactly the widgets that must survive, in their order.
    const Row deleted = kept.takeAt(GetParam().row);

    test_support::click(deleted->findChild<QAbstractButton *>("deleteLineButton"));
    // The cart shrinking does not yet mean the widget is gone, so events are drained before the
    // null check.
    ASSERT_TRUE(spinUntil([&] { return cart().size() == 2; }));
    drainEvents();
    EXPECT_TRUE(deleted.isNull()) << "the deleted line's row is gone";
    EXPECT_EQ(rows(), kept);
    EXPECT_EQ(rowWidgets(), 2);
    EXPECT_EQ(rowLines(), GetParam().left);
    EXPECT_EQ(summary("total"), formatNumber(FFAppState::instance().cartTotal(), "Rp"));

    // This row may have moved up: in the First case AIR-001 went from position 2 to 1. A row still
    // deleting by its old position would miss its line.
    test_support::click(kept[1]->findChild<QAbstractButton *>("deleteLineButton"));
    ASSERT_TRUE(spinUntil([&] { return cart().size() == 1; }));
    drainEvents();
    EXPECT_EQ(rowLines(), GetParam().left.mid(0, 1));
    EXPECT_EQ(rows(), kept.mid(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Rows, CartRowDelete,
    ::testing::Values(DeleteCase { "First", 0, { "EST-001 x2", "AIR-001 x1" } },
        DeleteCase { "Middle", 1, { "MIE-001 x1", "AIR-001 x1" } },
        DeleteCase { "Last", 2, { "MIE-001 x1", "EST-001 x2" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CartRows, ClearingTheCartLeavesNoRowAndTheNextScanStartsAgain)
{
    openPos();
    scanAndDraw({ "MIE-001", "EST-001", "AIR-001" });
    click("clearCartButton");
    ASSERT_TRUE(spinUntil([&] { return cart().isEmpty(); }));
    drainEvents();
    // All row widgets are counted, because rows() would also come back empty if a leftover had
    // merely lost its name.
    EXPECT_EQ(rowWidgets(), 0);

    scanAndDraw({ "AIR-001" });
    EXPECT_EQ(rowLines(), QStringList({ "AIR-001 x1" }));
    EXPECT_EQ(rowWidgets(), 1);
}

TEST_F(CartRows, TabReachesTheRowsInOrderAndAKeyboardDeleteGoesBackToTheScanner)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    scanAndDraw({ "MIE-001", "EST-001", "AIR-001" });
    ASSERT_TRUE(spinUntil([this] { return scanner()->hasFocus(); }));
    // Tab from the scanner until the second row's delete button.
    QStringList reached;
    // The limit of 40 presses makes a focus chain that never reaches the rows fail at the
    // assertion below instead of looping for ever.
    for (int i = 0; i < 40 && reached.size() < 2; ++i) {
        pressKeyOnFocus(Qt::Key_Tab);
        const QWidget *focus = QApplication::focusWidget();
        // The delete buttons share one object name, so the row is told by the button's parent,
        // which has to be the row widget itself.
        if (focus && focus->objectName() == QLatin1String("deleteLineButton"))
            reached << focus->parentWidget()->objectName();
    }
    ASSERT_EQ(reached, QStringList({ "Keyt1r_0", "Keyt1r_1" }));

    // Focus still rests on the second row's button, where the loop stopped, so Space deletes
    // EST-001 and AIR-001 moves up to index 1.
    pressKeyOnFocus(Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return cart().size() == 2; }));
    EXPECT_EQ(cart()[1].sku(), "AIR-001");
    EXPECT_TRUE(spinUntil([this] { return scanner()->hasFocus(); }));
    drainEvents();
    EXPECT_EQ(rowLines(), QStringList({ "MIE-001 x1", "AIR-001 x1" }));
}

} // namespace
