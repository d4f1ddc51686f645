#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <optional>

class QVariant;
class QWidget;

// A text style as the screens ask for it: family, size in logical pixels,
// weight on the 100–900 scale, colour.
struct TextStyle {
    QString family;
    qreal fontSize = 14;
    int fontWeight = 400;
    QColor color;
    bool italic = false;
    qreal letterSpacing = 0;

    // The same style in another family; colour, size and weight replace the
    // base's only where given. Letter spacing becomes 0.
    TextStyle override(const QString &fontFamily, std::optional<QColor> newColor = {},
        std::optional<qreal> newSize = {}, std::optional<int> newWeight = {}) const;
    // The style with no colour of its own, so a control's foreground applies.
    TextStyle withoutColor() const;

    QFont font() const;
    bool operator==(const TextStyle &) const = default;
};

class FFTheme;

// The eleven text styles, all in "Maven Pro", coloured from a palette.
class ThemeTypography {
public:
    explicit ThemeTypography(const FFTheme &theme)
        : theme_(theme)
    {
    }

    TextStyle displaySmall() const;
    TextStyle headlineLarge() const;
    TextStyle headlineMedium() const;
    TextStyle headlineSmall() const;
    TextStyle titleLarge() const;
    TextStyle titleMedium() const;
    TextStyle titleSmall() const;
    TextStyle labelMedium() const;
    TextStyle bodyLarge() const;
    TextStyle bodyMedium() const;
    TextStyle bodySmall() const;

private:
    const FFTheme &theme_;
};

enum class ThemeMode { System, Light, Dark };

// The palettes every screen draws with, in place of the toolkit's own.
class FFTheme {
public:
    virtual ~FFTheme() = default;

    // Reads "__theme_mode__" from the plain preferences store once.
    static void initialize();
    static ThemeMode themeMode();
    // Tests and the screenshots pin the mode; the application never does.
    static void setThemeMode(ThemeMode mode);
    static bool isDark();
    // The palette of the brightness in force.
    static const FFTheme &of(const QWidget *context = nullptr);

    virtual QColor primary() const = 0;
    virtual QColor secondary() const = 0;
    virtual QColor tertiary() const = 0;
    virtual QColor alternate() const = 0;
    virtual QColor primaryText() const = 0;
    virtual QColor secondaryText() const = 0;
    virtual QColor primaryBackground() const = 0;
    virtual QColor secondaryBackground() const = 0;
    virtual QColor success() const = 0;
    virtual QColor error() const = 0;
    virtual QColor info() const = 0;

    ThemeTypography typography() const { return ThemeTypography(*this); }
    TextStyle displaySmall() const { return typography().displaySmall(); }
    TextStyle headlineLarge() const { return typography().headlineLarge(); }
    TextStyle headlineMedium() const { return typography().headlineMedium(); }
    TextStyle headlineSmall() const { return typography().headlineSmall(); }
    TextStyle titleLarge() const { return typography().titleLarge(); }
    TextStyle titleMedium() const { return typography().titleMedium(); }
    TextStyle titleSmall() const { return typography().titleSmall(); }
    TextStyle labelMedium() const { return typography().labelMedium(); }
    TextStyle bodyLarge() const { return typography().bodyLarge(); }
    TextStyle bodyMedium() const { return typography().bodyMedium(); }
    TextStyle bodySmall() const { return typography().bodySmall(); }
};

class LightModeTheme final : public FFTheme {
public:
    QColor primary() const override { return QColor(0xFFA23576); }
    QColor secondary() const override { return QColor(0xFFF97316); }
    QColor tertiary() const override { return QColor(0xFFFFFBEB); }
    QColor alternate() const override { return QColor(0xFFE0E3E7); }
    QColor primaryText() const override { return QColor(0xFF14181B); }
    QColor secondaryText() const override { return QColor(0xFF57636C); }
    QColor primaryBackground() const override { return QColor(0xFFF1F4F8); }
    QColor secondaryBackground() const override { return QColor(0xFFFFFFFF); }
    QColor success() const override { return QColor(0xFF059669); }
    QColor error() const override { return QColor(0xFFFF5963); }
    QColor info() const override { return QColor(0xFFFFFFFF); }
};

class DarkModeTheme final : public FFTheme {
public:
    QColor primary() const override { return QColor(0xFF4B39EF); }
    QColor secondary() const override { return QColor(0xFF39D2C0); }
    QColor tertiary() const override { return QColor(0xFFEE8B60); }
    QColor alternate() const override { return QColor(0xFF262D34); }
    QColor primaryText() const override { return QColor(0xFFFFFFFF); }
    QColor secondaryText() const override { return QColor(0xFF95A1AC); }
    QColor primaryBackground() const override { return QColor(0xFF1D2428); }
    QColor secondaryBackground() const override { return QColor(0xFF14181B); }
    QColor success() const override { return QColor(0xFF249689); }
    QColor error() const override { return QColor(0xFFFF5963); }
    QColor info() const override { return QColor(0xFFFFFFFF); }
};

// Fixed colours some screens use whatever the palette.
namespace FixedColors {
inline const QColor errorRed = QColor(0xFFFF5963);
inline const QColor rowRule = QColor(0xFFCCCCCC);
inline const QColor saleBar = QColor(0xFFFFE7F5);
} // namespace FixedColors

// The theme mode a stored "__theme_mode__" value stands for.
ThemeMode themeModeFromPreference(const QVariant &stored);
