/*
 * Asks Qt which fonts it really resolves and which pixels it really draws, because Qt quietly
 * substitutes another font when a family or weight is missing. No test here does the first
 * registration, so the fonts must already be registered when the tests start. Two parameter tables
 * drive the checks of text weights and icon glyphs, and the last tests render icons and inspect
 * the resulting images.
 */
#include "ff/widgets/ff_fonts.h"
#include "ff/widgets/ff_icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(AppFonts, EveryFamilyIsInstalled)
{
    const QStringList families = QFontDatabase::families();
    for (const char *family : { "Maven Pro", "Readex Pro", "Font Awesome 6 Free" })
        EXPECT_TRUE(families.contains(QString::fromUtf8(family))) << family;
}

TEST(AppFonts, RegisteringAgainAddsNothing)
{
    const QStringList before = QFontDatabase::families();
    registerAppFonts();
    EXPECT_EQ(QFontDatabase::families(), before);
}

// The style name is the one the face itself reports, which tells a real SemiBold from a
// neighbouring weight.
struct WeightCase {
    const char *family;
    int weight;
    const char *styleName;
};

class StaticWeights : public ::testing::TestWithParam<WeightCase> { };

// A real face per weight: a faked bold would resolve to the regular face.
TEST_P(StaticWeights, WeightResolvesToItsOwnFace)
{
    const WeightCase c = GetParam();
    QFont font(QString::fromUtf8(c.family));
    font.setPixelSize(16);
    // Qt 6 weights use the same scale as the table, with 400 as normal and 700 as bold, so the
    // number can be cast directly.
    font.setWeight(QFont::Weight(c.weight));
    // QFontInfo describes the font that was matched, while QFont would only repeat the request and
    // pass even without the face.
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QString::fromUtf8(c.family));
    EXPECT_EQ(info.weight(), c.weight);
    EXPECT_EQ(info.styleName(), QString::fromUtf8(c.styleName));
}

INSTANTIATE_TEST_SUITE_P(AppFonts, StaticWeights,
    ::testing::Values(WeightCase { "Maven Pro", 400, "Regular" },
        WeightCase { "Maven Pro", 500, "Medium" }, WeightCase { "Maven Pro", 600, "SemiBold" },
        WeightCase { "Maven Pro", 700, "Bold" }, WeightCase { "Readex Pro", 400, "Regular" },
        WeightCase { "Readex Pro", 500, "Medium" }, WeightCase { "Readex Pro", 600, "SemiBold" },
        WeightCase { "Readex Pro", 700, "Bold" }),
    [](const auto &info) {
        // Test names may not contain spaces, so "Maven Pro" at 400 becomes "MavenPro400".
        std::string family = info.param.family;
        std::erase(family, ' ');
        return family + std::to_string(info.param.weight);
    });

TEST(AppFonts, LicencesShipWithTheFonts)
{
    const std::pair<const char *, const char *> licences[] = {
        { ":/licenses/maven-pro.txt", "SIL Open Font License" },
        { ":/licenses/readex-pro.txt", "SIL Open Font License" },
        { ":/licenses/fontawesome-free.txt", "Font Awesome Free License" },
    };
    for (const auto &[path, phrase] : licences) {
        // A path starting with ":/" is read from the resources compiled into the program, so no
        // file on disk can stand in for a missing licence.
        QFile file(QString::fromUtf8(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        EXPECT_TRUE(file.readAll().contains(phrase)) << path;
    }
}

class IconGlyphs : public ::testing::TestWithParam<FaGlyph> { };

// Every glyph the screens name is in the face it is drawn from.
TEST_P(IconGlyphs, GlyphIsInItsFace)
{
    const FFIcon icon = FFIcon::of(GetParam(), 20);
    const QFont font = icon.font();
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("Font Awesome 6 Free"));
    // Both icon styles share one family name, so the family check alone would not notice the wrong
    // face.
    EXPECT_EQ(info.styleName(),
        icon.style == FaStyle::Solid ? QStringLiteral("Solid") : QStringLiteral("Regular"));
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(icon.codepoint))
        << std::hex << uint32_t(icon.codepoint);
}

INSTANTIATE_TEST_SUITE_P(AppFonts, IconGlyphs,
    ::testing::Values(fa::eye, fa::eyeSlash, fa::trashCan, fa::arrowLeft, fa::bars, fa::print,
        fa::magnifyingGlass, fa::rightFromBracket, fa::xmark, fa::plus, fa::minus, fa::barcode,
        fa::user, fa::store, fa::receipt, fa::boxes, fa::users, fa::cartShopping, fa::tag,
        fa::circleCheck, fa::rotateRight, fa::chevronDown),
    [](const auto &info) {
        // The hexadecimal code point plus the style names the test, so one glyph can be listed in
        // both styles without a clash.
        return QString::number(uint(info.param.codepoint), 16).toStdString()
            + (info.param.style == FaStyle::Solid ? "Solid" : "Regular");
    });

TEST(AppFonts, FacesDifferForTheSameGlyph)
{
    // The regular eye is an outline: fewer inked pixels than the solid one.
    auto inked = [](FaStyle style) {
        // Only the style varies between the two calls. Code point, size and colour stay the same,
        // so a difference in ink comes from the face.
        const QImage image = FFIcon { .codepoint = fa::eye.codepoint,
            .style = style,
            .size = 32,
            .color = Qt::black }
                                 .pixmap()
                                 .toImage();
        int count = 0;
        // Counts pixels that are more than half opaque, which leaves out the faint edges made by
        // antialiasing.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        return count;
    };
    const int solid = inked(FaStyle::Solid);
    const int regular = inked(FaStyle::Regular);
    // A glyph that drew nothing would also have less ink than the solid one, so an empty result is
    // ruled out first.
    EXPECT_GT(regular, 0);
    EXPECT_GT(solid, regular);
}

TEST(AppFonts, IconPixmapHasTheIconsSizeAndColour)
{
    const FFIcon icon = FFIcon::of(fa::trashCan, 24, QColor(0xFFFF5963));
    // At a pixel ratio of 2 the 24 unit icon takes 48 by 48 real pixels and still lays out as 24
    // by 24.
    const QPixmap pixmap = icon.pixmap(2);
    EXPECT_EQ(pixmap.size(), QSize(48, 48));
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(24, 24));
    const QImage image = pixmap.toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Partly transparent edge pixels can lose colour precision through premultiplied
            // alpha, so the exact comparison is made on fully opaque ones.
            if (qAlpha(image.pixel(x, y)) < 255)
                continue;
            ++opaque;
            EXPECT_EQ(QColor(image.pixel(x, y)).rgb(), QColor(0xFFFF5963).rgb());
        }
    }
    // Without a minimum, a blank image would pass, as the loop would have compared nothing.
    EXPECT_GT(opaque, 100);
}

} // namespace
