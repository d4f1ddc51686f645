#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

// The two faces of "Font Awesome 6 Free" the screens draw glyphs from.
enum class FaStyle { Solid, Regular };

// A glyph of the icon font together with the face it lives in.
struct FaGlyph {
    char32_t codepoint;
    FaStyle style = FaStyle::Solid;
};

// An icon as the screens ask for it: a glyph, its face, size and colour.
struct FFIcon {
    char32_t codepoint = 0;
    FaStyle style = FaStyle::Solid;
    qreal size = 24;
    QColor color;

    static FFIcon of(FaGlyph glyph, qreal size = 24, const QColor &color = {});

    QFont font() const;
    // Draws the glyph centred in `box`, in `fallback` when the icon has no colour.
    void paint(QPainter &painter, const QRectF &box, const QColor &fallback = Qt::black) const;
    QPixmap pixmap(qreal devicePixelRatio = 1) const;
    QIcon icon() const;
    bool operator==(const FFIcon &) const = default;
};

// The glyphs the screens use.
namespace fa {
inline constexpr FaGlyph eye { 0xF06E, FaStyle::Regular };
inline constexpr FaGlyph eyeSlash { 0xF070, FaStyle::Regular };
inline constexpr FaGlyph trashCan { 0xF2ED };
inline constexpr FaGlyph arrowLeft { 0xF060 };
inline constexpr FaGlyph bars { 0xF0C9 };
inline constexpr FaGlyph print { 0xF02F };
inline constexpr FaGlyph magnifyingGlass { 0xF002 };
inline constexpr FaGlyph rightFromBracket { 0xF2F5 };
inline constexpr FaGlyph xmark { 0xF00D };
inline constexpr FaGlyph plus { 0xF067 };
inline constexpr FaGlyph minus { 0xF068 };
inline constexpr FaGlyph barcode { 0xF02A };
inline constexpr FaGlyph user { 0xF007 };
inline constexpr FaGlyph store { 0xF54E };
inline constexpr FaGlyph receipt { 0xF543 };
inline constexpr FaGlyph boxes { 0xF468 };
inline constexpr FaGlyph users { 0xF0C0 };
inline constexpr FaGlyph cartShopping { 0xF07A };
inline constexpr FaGlyph tag { 0xF02B };
inline constexpr FaGlyph circleCheck { 0xF058 };
inline constexpr FaGlyph rotateRight { 0xF2F9 };
inline constexpr FaGlyph chevronDown { 0xF078 };
inline constexpr FaGlyph chevronLeft { 0xF053 };
inline constexpr FaGlyph chevronRight { 0xF054 };
inline constexpr FaGlyph calendarDays { 0xF073, FaStyle::Regular };
} // namespace fa
