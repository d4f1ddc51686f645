/*
 * Turns text styles into Qt fonts and picks the light or dark palette. The mode is process-wide
 * state: initialize() loads it from the preferences, setThemeMode() overwrites it, and of()
 * consults it through isDark() on each call. Typography methods take their colour from the palette
 * they were built on, so a style fetched earlier keeps its old colour after a mode change.
 */
#include "ff/widgets/ff_theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QVariant>

namespace {

const QString kMavenPro = QStringLiteral("Maven Pro");
ThemeMode g_mode = ThemeMode::System;

TextStyle style(qreal size, int weight, const QColor &color)
{
    return TextStyle {
        .family = kMavenPro, .fontSize = size, .fontWeight = weight, .color = color
    };
}

// Qt 6.4 has no colour-scheme query: a dark window colour means a dark system.
bool systemIsDark()
{
    // Lightness runs from 0 to 255, so 128 is the midpoint.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

TextStyle TextStyle::override(const QString &fontFamily, std::optional<QColor> newColor,
    std::optional<qreal> newSize, std::optional<int> newWeight) const
{
    // Starting from a copy keeps italic, the one field with no replacement here.
    TextStyle s = *this;
    s.family = fontFamily;
    s.color = newColor.value_or(color);
    s.fontSize = newSize.value_or(fontSize);
    s.fontWeight = newWeight.value_or(fontWeight);
    s.letterSpacing = 0;
    return s;
}

TextStyle TextStyle::withoutColor() const
{
    TextStyle s = *this;
    // An invalid colour stands for "none"; FFButtonWidget::foreground() turns it into white.
    s.color = QColor();
    return s;
}

QFont TextStyle::font() const
{
    QFont f(family);
    // QFont rejects pixel sizes below 1, so size 0, which hides a button's label, still yields a
    // usable font. A size of 13.5 rounds to 14.
    f.setPixelSize(qMax(1, qRound(fontSize)));
    f.setWeight(QFont::Weight(fontWeight));
    f.setItalic(italic);
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

TextStyle ThemeTypography::displaySmall() const
{
    return style(36, 600, theme_.primaryText());
}
TextStyle ThemeTypography::headlineLarge() const
{
    return style(32, 600, theme_.primaryText());
}
TextStyle ThemeTypography::headlineMedium() const
{
    return style(24, 400, theme_.primaryText());
}
TextStyle ThemeTypography::headlineSmall() const
{
    return style(24, 500, theme_.primaryText());
}
TextStyle ThemeTypography::titleLarge() const
{
    return style(22, 500, theme_.primaryText());
}
TextStyle ThemeTypography::titleMedium() const
{
    // info() is white in both palettes, so this style stays white in light mode too.
    return style(18, 400, theme_.info());
}
TextStyle ThemeTypography::titleSmall() const
{
    return style(16, 500, theme_.info());
}
TextStyle ThemeTypography::labelMedium() const
{
    return style(14, 400, theme_.secondaryText());
}
TextStyle ThemeTypography::bodyLarge() const
{
    return style(16, 400, theme_.primaryText());
}
TextStyle ThemeTypography::bodyMedium() const
{
    return style(14, 400, theme_.primaryText());
}
TextStyle ThemeTypography::bodySmall() const
{
    return style(12, 400, theme_.primaryText());
}

ThemeMode themeModeFromPreference(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return ThemeMode::System;
    // An INI value is read back as text, and toBool() takes empty text, "0" and "false" as false
    // and other text as true.
    return stored.toBool() ? ThemeMode::Dark : ThemeMode::Light;
}

void FFTheme::initialize()
{
    // The plain per-user preferences store; the application only reads it.
    const QSettings preferences(QSettings::IniFormat, QSettings::UserScope,
        QStringLiteral("zentil_desktop"), QStringLiteral("preferences"));
    // A file that cannot be read or parsed gives the same result as a missing key: follow the
    // system.
    g_mode = preferences.status() == QSettings::NoError
        ? themeModeFromPreference(preferences.value(QStringLiteral("__theme_mode__")))
        : ThemeMode::System;
}

ThemeMode FFTheme::themeMode()
{
    return g_mode;
}

void FFTheme::setThemeMode(ThemeMode mode)
{
    g_mode = mode;
}

bool FFTheme::isDark()
{
    switch (g_mode) {
    case ThemeMode::Dark:
        return true;
    case ThemeMode::Light:
        return false;
    case ThemeMode::System:
        break;
    }
    return systemIsDark();
}

const FFTheme &FFTheme::of(const QWidget *)
{
    // Both palettes live until the process ends, so callers may hold the reference, but it does
    // not follow a later mode change.
    static const LightModeTheme light;
    static const DarkModeTheme dark;
    if (isDark())
        return dark;
    return light;
}
