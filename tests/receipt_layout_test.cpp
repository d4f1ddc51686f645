/*
 * Builds receipts from JSON orders and reads the printer bytes back as lines of paper, so most
 * expectations are about what the customer would see. Each test starts from the same sample order,
 * changes or replaces parts of it, and passes it through buildReceipt() and then previewLines().
 * Line numbers in the tests count from 0 on the paper of that sample, so a line added to or
 * removed from the layout shifts them. Orders that cannot be printed must end as Unusable or
 * BuildFailed, with an error text and no bytes.
 */
#include "printing/escpos/escpos_preview.h"
#include "printing/receipt/receipt_layout.h"
#include "support/receipt_orders.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Outcome = ReceiptBuild::Outcome;
using receipt_orders::order;

// For orders that are expected to build. A failed build is recorded with its error text, and the
// test goes on with whatever bytes came back.
QByteArray receiptBytes(const Json &order)
{
    const ReceiptBuild build = buildReceipt(&order);
    EXPECT_EQ(build.outcome, Outcome::Ready) << build.error.toStdString();
    return build.bytes;
}

// The position in the returned list is the line number used by the tests, with wrapped lines
// counted one by one.
QStringList paper(const Json &order)
{
    return previewText(previewLines(receiptBytes(order))).split(QLatin1Char('\n'));
}

// The lines between the empty line under the first rule and the next rule.
QStringList itemBlock(const QStringList &paper)
{
    // indexOf() on a string list compares whole entries, so only a line of exactly 28 dashes
    // counts as a rule.
    const QString rule(28, QLatin1Char('-'));
    const qsizetype first = paper.indexOf(rule);
    const qsizetype next = paper.indexOf(rule, first + 1);
    // Returns a text that no case expects. An empty list would let the "no items" case pass on a
    // receipt without rules.
    if (first < 0 || next < 0)
        return { QStringLiteral("no rules found") };
    return paper.mid(first + 2, next - first - 2);
}

// Both arguments are taken by value, so the caller's order keeps its own items.
Json withItems(Json order, Json items)
{
    order["order_items"] = std::move(items);
    return order;
}

// Every call starts from a new sample order, so the changes of one table case never add up with
// those of another.
Json changed(const std::function<void(Json &)> &change)
{
    Json changedOrder = order();
    change(changedOrder);
    return changedOrder;
}

TEST(ReceiptLayout, PaperOfAnOrder)
{
    // Compares the whole paper. The line numbers in the other tests rely on this layout.
    EXPECT_EQ(paper(order()), receipt_orders::orderPaper());
}

TEST(ReceiptLayout, BytesStartWithResetAndEndWithTheCut)
{
    const QByteArray bytes = receiptBytes(order());
    // ESC @ resets the printer and ESC t 0 selects character table 0. The lengths are given and
    // the zero byte is added on its own, because a plain C string would end at it.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1bt", 4) + '\0'));
    // Five line feeds move the last text past the cutter before GS V 0 cuts the paper.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\n\n\n\n\n\x1dV", 7) + '\0'));
    EXPECT_EQ(bytes.count(QByteArray("\x1dV", 2)), 1);
}

TEST(ReceiptLayout, StylesOfTheLines)
{
    const QList<PreviewLine> lines = previewLines(receiptBytes(order()));
    // The fixed line numbers below mean something only if the paper has as many lines as the
    // sample.
    ASSERT_EQ(lines.size(), receipt_orders::orderPaper().size());
    for (int heading = 0; heading < 4; ++heading) {
        EXPECT_EQ(lines[heading].align, PosAlign::Center) << heading;
        EXPECT_TRUE(lines[heading].bold) << heading;
    }
    const PreviewLine &detail = lines[5];
    EXPECT_EQ(detail.align, PosAlign::Left);
    // An order detail has no bold part at all, neither its label nor its value.
    EXPECT_TRUE(boldSpans(detail).isEmpty());

    const PreviewLine &grandTotal = lines[23];
    ASSERT_TRUE(grandTotal.text.startsWith("Grand Total"));
    // Bold covers a part of the line here: the label stays plain and only the amount 47730 stands
    // out.
    const QList<BoldSpan> bold = boldSpans(grandTotal);
    ASSERT_EQ(bold.size(), 1);
    EXPECT_EQ(grandTotal.text.mid(bold[0].start, bold[0].length), "47730");

    // The two footer texts of the company, centred like the heading but not bold.
    for (int footer : { 28, 29 }) {
        EXPECT_EQ(lines[footer].align, PosAlign::Center) << footer;
        EXPECT_FALSE(lines[footer].bold) << footer;
    }
}

TEST(ReceiptLayout, ItemLines)
{
    Json noVariant = receipt_orders::kopiSusu();
    noVariant.erase("variant");
    // A fractional price next to a whole subtotal: each number prints in its own form, without
    // rounding or added decimals.
    Json floatPrice = receipt_orders::kopiSusu();
    floatPrice["price"] = 1500.5;
    floatPrice["subtotal"] = 3001;
    // Back-office numbers can come as text. They are not parsed, so "15000.00" keeps its decimals
    // on paper.
    Json textNumbers = receipt_orders::kopiSusu();
    textNumbers["price"] = "15000.00";
    textNumbers["qty"] = "2";
    // One number is absent and the other is null, to show that both print the word null and do not
    // stop the build.
    Json missingNumbers = receipt_orders::kopiSusu();
    missingNumbers.erase("price");
    missingNumbers["subtotal"] = nullptr;
    Json longName = receipt_orders::kopiSusu();
    // The first 29 characters, up to "Ukuran", fit the 32 columns. "Jumbo" would make 35, so it
    // moves to the next line.
    longName["product"]["name"] = "Es Kopi Susu Gula Aren Ukuran Jumbo Dengan Boba";

    const struct {
        const char *name;
        Json items;
        // What itemBlock() should return. The amount starts at column 21, counted from 0: "15000 x
        // 2" has 9 characters and is followed by 12 spaces.
        QStringList lines;
    } cases[] = {
        { "variant null: name and price line", Json::array({ receipt_orders::kopiSusu() }),
            { "Kopi Susu Gula Aren", "15000 x 2            30000" } },
        { "variant absent", Json::array({ noVariant }),
            { "Kopi Susu Gula Aren", "15000 x 2            30000" } },
        { "with variant: three lines", Json::array({ receipt_orders::croissantHangat() }),
            { "Croissant", "Hangat", "13000 x 1            13000" } },
        { "no items", Json::array(), {} },
        { "a fraction as JSON writes it", Json::array({ floatPrice }),
            { "Kopi Susu Gula Aren", "1500.5 x 2           3001" } },
        { "numbers sent as text print as sent", Json::array({ textNumbers }),
            { "Kopi Susu Gula Aren", "15000.00 x 2         30000" } },
        { "missing numbers print null", Json::array({ missingNumbers }),
            { "Kopi Susu Gula Aren", "null x 2             null" } },
        { "a long name wraps", Json::array({ longName }),
            { "Es Kopi Susu Gula Aren Ukuran", "Jumbo Dengan Boba",
                "15000 x 2            30000" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(itemBlock(paper(withItems(order(), c.items))), c.lines) << c.name;
}

TEST(ReceiptLayout, DetailLines)
{
    const struct {
        const char *name;
        std::function<void(Json &)> change;
        // Counted from 0 on the changed paper, so a change that adds a line also moves the lines
        // below it.
        qsizetype line;
        QString text;
    } cases[] = {
        { "no user: cashier -", [](Json &o) { o.erase("user"); }, 8, "Kasir        -" },
        { "user null: cashier -", [](Json &o) { o["user"] = nullptr; }, 8, "Kasir        -" },
        { "order type null: empty", [](Json &o) { o["order_type"] = nullptr; }, 5, "Tipe order" },
        { "order type absent: empty", [](Json &o) { o.erase("order_type"); }, 5, "Tipe order" },
        { "tax absent: null", [](Json &o) { o.erase("tax"); }, 21, "Pajak                null" },
        { "discount null: null", [](Json &o) { o["discount_amount"] = nullptr; }, 19,
            "Discount             null" },
        { "accents and emoji", [](Json &o) { o["customer_name"] = "José Müller 😀"; }, 9,
            "Pelanggan    Jose Muller ?" },
        { "a long outlet name wraps in its column",
            [](Json &o) { o["outlet"]["name"] = "Kemang Raya Jakarta Selatan"; }, 8,
            "             Selatan" },
    };
    for (const auto &c : cases) {
        const QStringList lines = paper(changed(c.change));
        // A paper that is too short ends the test here, before the index is used.
        ASSERT_GT(lines.size(), c.line) << c.name;
        EXPECT_EQ(lines[c.line], c.text) << c.name;
    }
}

// The lines of the totals stay as they are, so they come from the order's own members and are not
// summed from the items.
TEST(ReceiptLayout, EmptyItemListStillPrintsTheRest)
{
    QStringList expected = receipt_orders::orderPaper();
    expected.remove(12, 5); // the two items' five lines
    EXPECT_EQ(paper(withItems(order(), Json::array())), expected);
}

TEST(ReceiptLayout, UnusableOrders)
{
    // The array holds a complete order, yet it is refused: the order itself has to be the
    // outermost object.
    const Json notAnObject[] = { Json(nullptr), Json::array({ order() }), Json("order"), Json(41) };
    // A null pointer, as opposed to the JSON null in the table, gives the same outcome and the
    // same text.
    EXPECT_EQ(buildReceipt(nullptr).outcome, Outcome::Unusable);
    EXPECT_EQ(buildReceipt(nullptr).error, "Order data is null or not a map");
    for (const Json &value : notAnObject) {
        const ReceiptBuild build = buildReceipt(&value);
        EXPECT_EQ(build.outcome, Outcome::Unusable) << value.dump();
        EXPECT_EQ(build.error, "Order data is null or not a map") << value.dump();
        EXPECT_TRUE(build.bytes.isEmpty());
    }

    const struct {
        const char *name;
        std::function<void(Json &)> change;
        // What missingRequiredMembers() should name. The error text of the build does not say
        // which members are missing.
        QStringList missing;
    } cases[] = {
        { "no company", [](Json &o) { o.erase("company"); }, { "company" } },
        { "company null", [](Json &o) { o["company"] = nullptr; }, { "company" } },
        { "no order_items", [](Json &o) { o.erase("order_items"); }, { "order_items" } },
        { "neither",
            [](Json &o) {
                // Removed in the opposite order to the expected list, so the list follows the
                // order of the check and not that of the removal.
                o.erase("order_items");
                o.erase("company");
            },
            { "company", "order_items" } },
    };
    for (const auto &c : cases) {
        const Json broken = changed(c.change);
        const ReceiptBuild build = buildReceipt(&broken);
        EXPECT_EQ(build.outcome, Outcome::Unusable) << c.name;
        EXPECT_EQ(build.error, "Order data is missing required fields") << c.name;
        EXPECT_TRUE(build.bytes.isEmpty()) << c.name;
        EXPECT_EQ(missingRequiredMembers(broken), c.missing) << c.name;
    }
    EXPECT_TRUE(missingRequiredMembers(order()).isEmpty());
}

// Here the required members are present, but something in the order has the wrong form. That is
// BuildFailed and not Unusable: a company that is a number passes the first check, while a null
// company does not. The error gives the path to the first bad value, with list positions counted
// from 0.
TEST(ReceiptLayout, MissingTextsStopTheBuild)
{
    // Wrong values are numbers no receipt contains, so the error can be
    // searched for them.
    const struct {
        const char *name;
        std::function<void(Json &)> change;
        QString error;
    } cases[] = {
        { "no receipt footer 2", [](Json &o) { o["company"].erase("format_receipt2"); },
            "company.format_receipt2 is missing or not a text" },
        { "footer 1 a number", [](Json &o) { o["company"]["format_receipt1"] = 918273; },
            "company.format_receipt1 is missing or not a text" },
        { "company name null", [](Json &o) { o["company"]["name"] = nullptr; },
            "company.name is missing or not a text" },
        { "company not an object", [](Json &o) { o["company"] = 918273; },
            "company is not an object" },
        { "no outlet", [](Json &o) { o.erase("outlet"); }, "outlet is missing" },
        { "outlet phone a number", [](Json &o) { o["outlet"]["phone"] = 918273; },
            "outlet.phone is missing or not a text" },
        { "no outlet name", [](Json &o) { o["outlet"].erase("name"); },
            "outlet.name is missing or not a text" },
        { "no order number", [](Json &o) { o.erase("order_number"); },
            "order_number is missing or not a text" },
        { "order time a number", [](Json &o) { o["order_time"] = 918273; },
            "order_time is missing or not a text" },
        { "customer name null", [](Json &o) { o["customer_name"] = nullptr; },
            "customer_name is missing or not a text" },
        { "user without first name", [](Json &o) { o["user"].erase("first_name"); },
            "user.first_name is missing or not a text" },
        { "user not expanded", [](Json &o) { o["user"] = 918273; }, "user is not an object" },
        { "order_items not a list", [](Json &o) { o["order_items"] = Json::object(); },
            "order_items is not a list" },
        { "item not an object", [](Json &o) { o["order_items"][1] = 918273; },
            "order_items[1] is not an object" },
        { "no product", [](Json &o) { o["order_items"][0].erase("product"); },
            "order_items[0].product is missing" },
        { "product not expanded", [](Json &o) { o["order_items"][0]["product"] = 918273; },
            "order_items[0].product is not an object" },
        { "product without name", [](Json &o) { o["order_items"][1]["product"].erase("name"); },
            "order_items[1].product.name is missing or not a text" },
        { "variant name a number", [](Json &o) { o["order_items"][1]["variant"]["name"] = 918273; },
            "order_items[1].variant.name is missing or not a text" },
        { "first failure in print order",
            [](Json &o) {
                // Both texts are missing. The customer line prints before the footers, so the
                // build stops there and the footer is not mentioned.
                o.erase("customer_name");
                o["company"].erase("format_receipt2");
            },
            "customer_name is missing or not a text" },
    };
    for (const auto &c : cases) {
        const Json broken = changed(c.change);
        const ReceiptBuild build = buildReceipt(&broken);
        EXPECT_EQ(build.outcome, Outcome::BuildFailed) << c.name;
        EXPECT_EQ(build.error, c.error) << c.name;
        EXPECT_FALSE(build.error.contains("918273")) << c.name;
        // No partial receipt is handed out, even when the failure comes after many good lines.
        EXPECT_TRUE(build.bytes.isEmpty()) << c.name;
    }
}

TEST(ReceiptLayout, TextsCannotCarryPrinterCommands)
{
    // Takes std::string because the customer text contains a zero byte, which would end a plain C
    // string.
    const auto withTexts
        = [](const std::string &customer, const std::string &product, const std::string &footer) {
              return changed([&](Json &o) {
                  o["customer_name"] = customer;
                  o["order_items"][0]["product"]["name"] = product;
                  o["company"]["format_receipt1"] = footer;
              });
          };
    using namespace std::string_literals;
    // The s suffix keeps the text after the zero byte. Some literals are split because a hex
    // escape takes every hex digit that follows: "\x1bE" would be read as one escape, while "\x1b"
    // "E" gives ESC and then the letter E.
    const Json injected = withTexts("Budi\x1b@\x1dV\x00 Santoso"s,
        "Kopi\x1b"
        "E\x01\r\nSusu"s,
        "Terima\x1b"
        "a\x02\x1d!\x11 kasih\x1b"s);

    const QByteArray injectedBytes = receiptBytes(injected);
    // The commands in the bytes are the generator's own: the same as for
    // the texts without their control characters.
    EXPECT_EQ(
        injectedBytes, receiptBytes(withTexts("Budi@V Santoso", "KopiESusu", "Terimaa! kasih")));

    const QList<PreviewLine> lines = previewLines(injectedBytes);
    // The customer text carries a complete cut command, so a second cut would be counted here if
    // its control bytes got through.
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(),
                  [](const PreviewLine &line) { return line.kind == PreviewLine::Kind::Cut; }),
        1);
    const QStringList text = previewText(lines).split(QLatin1Char('\n'));
    // Control characters are dropped and the printable ones after them stay, so ESC @ leaves "@"
    // and GS V leaves "V".
    EXPECT_EQ(text[9], "Pelanggan    Budi@V Santoso");
    EXPECT_EQ(text[12], "KopiESusu");
    // Centred by the length of the text that remains: 14 characters on 32 columns leave 9 spaces
    // in front.
    EXPECT_EQ(text[28], "         Terimaa! kasih");
}

TEST(ReceiptLayout, NoLineWiderThanThePaper)
{
    // Three times 50 characters and then 45 X without a space. That last run is wider than the
    // paper, so breaking at spaces alone is not enough.
    const QString longText = QStringLiteral("Nama yang sangat panjang sekali untuk kertas 58mm ")
                                 .repeated(3)
                                 .append(QString(45, QLatin1Char('X')));
    const Json longOrder = changed([&](Json &o) {
        for (const char *member : { "customer_name", "order_number", "order_type", "order_time" })
            o[member] = toUtf8(longText);
        o["company"]["name"] = toUtf8(longText);
        o["company"]["format_receipt2"] = toUtf8(longText);
        o["outlet"]["name"] = toUtf8(longText);
        o["order_items"][1]["variant"]["name"] = toUtf8(longText);
        // Amounts are checked too: 15 digits have to share a line with their label.
        o["total"] = 123456789012345;
    });
    const QList<PreviewLine> lines = previewLines(receiptBytes(longOrder));
    // Shows that the long texts were broken into more lines and not simply cut off. One text of
    // 195 characters needs at least 7 lines of 32.
    EXPECT_GT(lines.size(), receipt_orders::orderPaper().size() + 20);
    // The layout has to do the breaking itself, and a line of exactly 32 characters still passes.
    for (const PreviewLine &line : lines) {
        EXPECT_FALSE(line.wrapped) << line.text.toStdString();
        EXPECT_LE(line.text.size(), 32) << line.text.toStdString();
    }
}

TEST(ReceiptLayout, TestPage)
{
    const QByteArray bytes = testPageBytes();
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1bt", 4) + '\0'));
    const QList<PreviewLine> lines = previewLines(bytes);
    // Two texts, five empty lines and the cut, which the preview gives as a line of its own.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0].text, "Test Printer is OK");
    EXPECT_EQ(lines[0].align, PosAlign::Center);
    EXPECT_TRUE(lines[0].bold);
    EXPECT_EQ(lines[1].text, "Zentil");
    EXPECT_EQ(lines[1].align, PosAlign::Center);
    EXPECT_FALSE(lines[1].bold);
    for (int empty = 2; empty < 7; ++empty)
        EXPECT_TRUE(lines[empty].text.isEmpty()) << empty;
    EXPECT_EQ(lines[7].kind, PreviewLine::Kind::Cut);
}

} // namespace
