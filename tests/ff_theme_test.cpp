/*
 * Checks how the theme picks its light or dark palette and how text styles are derived from it.
 * The mode tests store a key in the preferences, call FFTheme::initialize() after that, then
 * change the application palette and look at the colours FFTheme::of() gives. Palette and mode are
 * shared by the whole process, so the fixture puts them back after each test. The style tests
 * build theme objects directly and need none of that.
 */
#include "ff/widgets/ff_theme.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QColor kWhite(0xFFFFFFFF);

// Points the per-user preferences at a fresh folder and restores the system
// look and the theme mode afterwards.
class ThemeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Taken when the fixture is built, before a test body can change the palette, so TearDown()
    // has the original to put back.
    QPalette systemPalette = QApplication::palette();

    void SetUp() override
    {
        // The path affects only settings objects created later, so it is set before a test stores
        // a mode. A fixture is built per test, so each one starts with an empty folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    void TearDown() override
    {
        QApplication::setPalette(systemPalette);
        FFTheme::setThemeMode(ThemeMode::System);
    }

    // No value removes the key, which is a state of its own: false is a stored choice of light, an
    // absent key means follow the system. The local settings object writes its changes out when it
    // is destroyed at the end of the call.
    static void storeThemeMode(std::optional<bool> dark)
    {
        QSettings preferences(QSettings::IniFormat, QSettings::UserScope,
            QStringLiteral("zentil_desktop"), QStringLiteral("preferences"));
        if (dark)
            preferences.setValue(QStringLiteral("__theme_mode__"), *dark);
        else
            preferences.remove(QStringLiteral("__theme_mode__"));
    }

    static void makeSystemDark(bool dark)
    {
        QPalette palette = QApplication::palette();
        palette.setColor(
            QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
        QApplication::setPalette(palette);
    }
};

struct StoredModeCase {
    std::optional<bool> stored;
    ThemeMode expected;
};

class StoredMode : public ThemeTest, public ::testing::WithParamInterface<StoredModeCase> { };

TEST_P(StoredMode, ThemeModeFollowsTheStoredKey)
{
    storeThemeMode(GetParam().stored);
    FFTheme::initialize();
    EXPECT_EQ(FFTheme::themeMode(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Theme, StoredMode,
    ::testing::Values(StoredModeCase { std::nullopt, ThemeMode::System },
        StoredModeCase { true, ThemeMode::Dark }, StoredModeCase { false, ThemeMode::Light }),
    [](const auto &info) {
        return std::string(!info.param.stored ? "Absent" : *info.param.stored ? "Yes" : "No");
    });

TEST_F(ThemeTest, AbsentKeyOnADarkSystemGivesTheDarkPalette)
{
    storeThemeMode(std::nullopt);
    FFTheme::initialize();
    // The system turns dark after initialize(), and light again below, so of() has to go by the
    // palette of the moment and not by one kept from the start.
    makeSystemDark(true);
    EXPECT_EQ(FFTheme::of().primary(), QColor(0xFF4B39EF));
    EXPECT_EQ(FFTheme::of().bodyMedium().color, kWhite);
    makeSystemDark(false);
    EXPECT_EQ(FFTheme::of().primary(), QColor(0xFFA23576));
}

TEST_F(ThemeTest, StoredLightWinsOverADarkSystem)
{
    storeThemeMode(false);
    FFTheme::initialize();
    makeSystemDark(true);
    EXPECT_EQ(FFTheme::of().primary(), QColor(0xFFA23576));
    EXPECT_EQ(FFTheme::of().bodyMedium().color, QColor(0xFF14181B));
}

TEST_F(ThemeTest, StoredDarkWinsOverALightSystem)
{
    storeThemeMode(true);
    FFTheme::initialize();
    makeSystemDark(false);
    EXPECT_EQ(FFTheme::of().secondaryBackground(), QColor(0xFF14181B));
}

TEST(ThemeStyles, TitleStylesAreWhiteInBothPalettes)
{
    const LightModeTheme light;
    const DarkModeTheme dark;
    // A braced list needs one element type, so both addresses are cast to the base class.
    for (const FFTheme *theme :
        { static_cast<const FFTheme *>(&light), static_cast<const FFTheme *>(&dark) }) {
        EXPECT_EQ(theme->titleMedium().color, kWhite);
        EXPECT_EQ(theme->titleSmall().color, kWhite);
    }
}

TEST(ThemeStyles, ElevenStylesInMavenPro)
{
    const LightModeTheme theme;
    const QColor text = theme.primaryText();
    // Size, weight and colour expected of each style. The two smaller titles take info() instead
    // of the text colour, and labelMedium takes secondaryText().
    const std::tuple<TextStyle, qreal, int, QColor> styles[] = {
        { theme.displaySmall(), 36, 600, text },
        { theme.headlineLarge(), 32, 600, text },
        { theme.headlineMedium(), 24, 400, text },
        { theme.headlineSmall(), 24, 500, text },
        { theme.titleLarge(), 22, 500, text },
        { theme.titleMedium(), 18, 400, theme.info() },
        { theme.titleSmall(), 16, 500, theme.info() },
        { theme.labelMedium(), 14, 400, theme.secondaryText() },
        { theme.bodyLarge(), 16, 400, text },
        { theme.bodyMedium(), 14, 400, text },
        { theme.bodySmall(), 12, 400, text },
    };
    for (const auto &[style, size, weight, color] : styles) {
        EXPECT_EQ(style.family, QStringLiteral("Maven Pro"));
        EXPECT_EQ(style.fontSize, size);
        EXPECT_EQ(style.fontWeight, weight);
        EXPECT_EQ(style.color, color);
    }
}

TEST(ThemeStyles, OverrideWithOnlyAColourKeepsSizeAndWeight)
{
    TextStyle base = LightModeTheme().headlineSmall();
    base.italic = true;
    base.letterSpacing = 1.5;
    // Size 24, weight 500 and the italic flag carry over from the base, but letter spacing does
    // not: 1.5 goes back to 0 when it is not given.
    const TextStyle s = base.override(QStringLiteral("Maven Pro"), QColor(Qt::red));
    EXPECT_EQ(s.color, QColor(Qt::red));
    EXPECT_EQ(s.fontSize, 24);
    EXPECT_EQ(s.fontWeight, 500);
    EXPECT_TRUE(s.italic);
    EXPECT_EQ(s.letterSpacing, 0);
}

TEST(ThemeStyles, OverrideWithOnlyTheFamilyKeepsColourSizeAndWeight)
{
    const TextStyle base = LightModeTheme().labelMedium();
    const TextStyle s = base.override(QStringLiteral("Readex Pro"));
    EXPECT_EQ(s.family, QStringLiteral("Readex Pro"));
    EXPECT_EQ(s.color, base.color);
    EXPECT_EQ(s.fontSize, base.fontSize);
    EXPECT_EQ(s.fontWeight, base.fontWeight);
}

TEST(ThemeStyles, OverrideReplacesWhatIsGiven)
{
    // An empty colour keeps the base colour, while 20 and 700 replace 14 and 400.
    const TextStyle s = LightModeTheme().bodyMedium().override(
        QStringLiteral("Maven Pro"), std::nullopt, 20, 700);
    EXPECT_EQ(s.color, QColor(0xFF14181B));
    EXPECT_EQ(s.fontSize, 20);
    EXPECT_EQ(s.fontWeight, 700);
}

TEST(ThemeStyles, FontCarriesFamilySizeAndWeight)
{
    const QFont font = LightModeTheme().titleSmall().font();
    EXPECT_EQ(font.family(), QStringLiteral("Maven Pro"));
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.weight(), QFont::Medium);
}

} // namespace
