// Two hundred codes sent into the real till as fast as a barcode scanner
// sends them, into a cart that grows to two hundred lines: none is lost,
// each is a line of one, and the total on screen is the back office's.
#include "display/grown_catalogue.h"
#include "display/till_journey.h"

#include <algorithm>

using namespace display_test;

namespace {

constexpr int kCodes = 200;
// Typing and drawing 200 lines on a busy two-core machine.
constexpr int kBurstMs = 90000;

class ScannerBurst : public TillJourney {
protected:
    void SetUp() override
    {
        TillJourney::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(catalogue_.grow(backOfficeInfo(), kCodes)) << catalogue_.error().toStdString();
        QString error;
        grown_ = readDemoData(backOfficeInfo(), &error);
        ASSERT_TRUE(grown_.has_value()) << error.toStdString();
    }

    void TearDown() override
    {
        TillJourney::TearDown();
        EXPECT_TRUE(catalogue_.shrink()) << catalogue_.error().toStdString();
    }

    // The SKUs the demo catalogue did not hold before it grew.
    QStringList addedCodes() const
    {
        QStringList codes;
        for (const QString &sku : grown_->priceBySku.keys()) {
            if (!demo().priceBySku.contains(sku))
                codes << sku;
        }
        return codes;
    }

    GrownCatalogue catalogue_;
    std::optional<DemoData> grown_;
};

QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

QStringList textsOf(const QList<SeenWidget> &widgets)
{
    QStringList texts;
    for (const SeenWidget &widget : widgets)
        texts << widget.text;
    return texts;
}

TEST_F(ScannerBurst, TwoHundredCodesAtScannerSpeedMakeTwoHundredLinesOfOne)
{
    const QStringList codes = addedCodes().mid(0, kCodes);
    ASSERT_EQ(codes.size(), kCodes) << "the catalogue did not grow";
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));

    scanAsScanner(codes);
    QList<CartLine> cart;
    for (const QString &code : codes)
        cart << CartLine { code, 1 };
    const Totals totals = expectedTotals(*grown_, cart);
    EXPECT_TRUE(waitUntil(
        QStringLiteral("%1 lines and their total").arg(kCodes),
        [&](const Snapshot &shown) {
            return shown.all(QStringLiteral("lineQty")).size() == kCodes
                && showsTotals(shown, totals);
        },
        kBurstMs))
        << showsTotals(latest(), totals).message();
    const Snapshot shown = settle();
    step(QStringLiteral("scanned"));

    EXPECT_EQ(shown.namesStartingWith(QStringLiteral("Keyt1r_")).size(), kCodes);
    EXPECT_EQ(sorted(textsOf(shown.all(QStringLiteral("lineSku")))), sorted(codes))
        << "every code a line of its own";
    const QStringList quantities = textsOf(shown.all(QStringLiteral("lineQty")));
    EXPECT_EQ(quantities.count(QStringLiteral("1")), kCodes) << "a line of one each";
    EXPECT_TRUE(showsTotals(shown, totals));
    EXPECT_EQ(shown.text(kScanner), "") << "the scanner field is emptied for the next code";
    EXPECT_EQ(shown.focus(), kScanner);
}

} // namespace
