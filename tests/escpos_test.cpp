/*
 * Checks the path from text to paper: printerText reduces a string to printable ASCII,
 * EscPosGenerator wraps it in ESC/POS commands, and the preview reads those bytes back into lines.
 * Some tests pin exact bytes, while the layout tests go round through the preview and compare what
 * would be seen on 32 columns. The preview therefore serves as the measuring tool for the
 * generator, and gets tests of its own with hand-written, truncated and random bytes. No state is
 * shared between tests; a generator is made afresh in each one that needs it.
 */
#include "printing/escpos/escpos_generator.h"
#include "printing/escpos/escpos_preview.h"
#include "printing/escpos/printer_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Bytes of a literal, zeros included.
template <qsizetype N> QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's closing zero, so N - 1 drops it. Passing the length keeps inner
    // zeros: the command "\x1bt\x00" stays three bytes long instead of ending at its parameter.
    return QByteArray(text, N - 1);
}

// Lets a test compare bytes with the lines a person would read. Splitting an empty text still
// gives one empty string, so a single blank line is expected as { "" }, not as an empty list.
QStringList paper(const QByteArray &escpos)
{
    return previewText(previewLines(escpos)).split(QLatin1Char('\n'));
}

bool isPrintableAscii(const QByteArray &text)
{
    // Accepts 0x20 to 0x7E. A byte from 0x80 up fails whether char is signed (it is negative) or
    // unsigned (it is above 0x7F). Empty text passes.
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

struct TextCase {
    const char *name;
    QString input;
    QByteArray printed;
};

// Each input becomes plain ASCII: letters lose their accents, some symbols are spelled out,
// control characters vanish and the rest turns into question marks.
TEST(PrinterText, WhatThePrinterShows)
{
    const TextCase cases[] = {
        { "ascii", "Kopi Susu 15.000", "Kopi Susu 15.000" },
        { "accents", QString::fromUtf8("José Müller"), "Jose Muller" },
        { "combining mark", QString::fromUtf8("Cre\u0300me bru\u0302le\u0301e"), "Creme brulee" },
        { "sharp s", QString::fromUtf8("Straße ẞ"), "Strasse SS" },
        { "nordic", QString::fromUtf8("Æble smørrebrød Ø"), "AEble smorrebrod O" },
        { "curly quotes", QString::fromUtf8("“Kopi” ‘enak’"), "\"Kopi\" 'enak'" },
        { "dashes", QString::fromUtf8("10–20 — ok"), "10-20 - ok" },
        { "ellipsis", QString::fromUtf8("Tunggu…"), "Tunggu..." },
        { "no-break space", QString::fromUtf8("Rp\u00A015.000"), "Rp 15.000" },
        { "euro", QString::fromUtf8("€5"), "EUR5" },
        { "full width", QString::fromUtf8("Ｋｏｐｉ"), "Kopi" },
        { "ligature", QString::fromUtf8("ﬁne"), "fine" },
        { "emoji", QString::fromUtf8("Kopi 😀!"), "Kopi ?!" },
        { "emoji with skin tone", QString::fromUtf8("👍🏽"), "?" },
        { "family emoji", QString::fromUtf8("👨‍👩‍👧"), "?" },
        { "flag", QString::fromUtf8("🇮🇩 Indonesia"), "? Indonesia" },
        { "chinese", QString::fromUtf8("咖啡"), "??" },
        { "hangul", QString::fromUtf8("한국"), "??" },
        { "lone surrogate", QString(QChar(0xD83D)) + QStringLiteral("x"), "?x" },
        { "ESC", QStringLiteral("A\x1b@B"), "A@B" },
        { "GS cut",
            QString::fromLatin1(bytes("A\x1dV\x00"
                                      "B")),
            "AVB" },
        { "CR LF", QStringLiteral("a\r\nb\nc"), "abc" },
        { "tab is a blank", QStringLiteral("a\tb"), "a b" },
        { "DEL", QStringLiteral("a\x7f b"), "a b" },
        { "C1 controls", QString::fromUtf8("a\u0085b\u009bc"), "abc" },
        { "invisible format characters", QString::fromUtf8("a\u200Bb\u00ADc\uFEFF"), "abc" },
        { "controls beside accents", QString::fromUtf8("É\x1b\tü"), "E u" },
        { "empty", QString(), "" },
    };
    for (const TextCase &c : cases) {
        const QByteArray printed = printerText(c.input);
        EXPECT_EQ(printed, c.printed) << c.name;
        // Checked apart from the expected text, so a wrong expectation in the table cannot let a
        // control or non-ASCII byte through.
        EXPECT_TRUE(isPrintableAscii(printed)) << c.name;
    }
}

TEST(EscPosGenerator, CommandBytes)
{
    const EscPosGenerator generator;
    // ESC @ initialises the printer and ESC t 0 then picks the character table; the reset must
    // come first, or it would undo the choice.
    EXPECT_EQ(generator.reset(), bytes("\x1b@\x1bt\x00"));
    // Five line feeds move the last printed line on before GS V 0 cuts.
    EXPECT_EQ(generator.cut(), bytes("\n\n\n\n\n\x1dV\x00"));
    EXPECT_EQ(generator.feed(3), QByteArray("\n\n\n"));
    // A negative count feeds nothing rather than becoming a huge length.
    EXPECT_EQ(generator.feed(-1), QByteArray());
    EXPECT_EQ(generator.text(QStringLiteral("Halo")), QByteArray("Halo\n"));
    // Styles are switched on before the text and off after its line feed, in reverse order, so the
    // next text starts plain and left aligned. The literals are broken after \x1b because "a" and
    // "E" are hex digits and would be read as part of the escape.
    EXPECT_EQ(generator.text(QStringLiteral("Halo"), { PosAlign::Center, true }),
        bytes("\x1b"
              "a\x01\x1b"
              "E\x01Halo\n\x1b"
              "E\x00\x1b"
              "a\x00"));
    // Without bold no ESC E is sent at all, neither on nor off.
    EXPECT_EQ(generator.text(QStringLiteral("Halo"), { PosAlign::Right, false }),
        bytes("\x1b"
              "a\x02Halo\n\x1b"
              "a\x00"));
}

TEST(EscPosGenerator, ColumnWidthsInCharacters)
{
    struct Case {
        // The share of each column in twelfths of the line; valid shares are positive and add up
        // to 12.
        QList<int> twelfths;
        // Empty when the shares cannot be laid out.
        std::optional<QList<int>> characters;
        int columns = 32;
    };
    // The expected widths come from rounding each column's right edge down, not each width, so
    // they add up to the whole line. For { 4, 4, 4 } on 32 the edges are 10.67, 21.33 and 32, cut
    // to 10, 21 and 32, which gives 10, 11 and 11. { 13, -1 } adds up to 12 but is refused for its
    // negative share.
    const Case cases[] = {
        { { 12 }, QList<int> { 32 } },
        { { 5, 7 }, QList<int> { 13, 19 } },
        { { 8, 4 }, QList<int> { 21, 11 } },
        { { 6, 6 }, QList<int> { 16, 16 } },
        { { 4, 4, 4 }, QList<int> { 10, 11, 11 } },
        { { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
            QList<int> { 2, 3, 3, 2, 3, 3, 2, 3, 3, 2, 3, 3 } },
        { {}, std::nullopt },
        { { 5, 6 }, std::nullopt },
        { { 5, 8 }, std::nullopt },
        { { 0, 12 }, std::nullopt },
        { { 13, -1 }, std::nullopt },
        { { 6, 6 }, QList<int> { 1, 1 }, 2 },
        { { 1, 11 }, std::nullopt, 5 }, // the first column would get no character
        { { 5, 7 }, std::nullopt, 2 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(EscPosGenerator::characterWidths(c.twelfths, c.columns), c.characters)
            << c.twelfths.size() << " in " << c.columns;
}

TEST(EscPosGenerator, RowWhoseWidthsDoNotMakeTwelveIsAFailure)
{
    const EscPosGenerator generator;
    // The shares make 11 here and 0 in the next line; the third row makes 12 but has a column of
    // width zero.
    EXPECT_FALSE(generator.row({ { "a", 5 }, { "b", 6 } }).has_value());
    EXPECT_FALSE(generator.row({}).has_value());
    EXPECT_FALSE(generator.row({ { "a", 0 }, { "b", 12 } }).has_value());
    EXPECT_TRUE(generator.row({ { "a", 5 }, { "b", 7 } }).has_value());
    // On a line too narrow to give every column a character.
    EXPECT_FALSE(EscPosGenerator(5).row({ { "a", 1 }, { "b", 11 } }).has_value());
}

// Generated bytes beside the lines they should give on paper, leading blanks included.
struct LayoutCase {
    const char *name;
    QByteArray bytes;
    QStringList paper;
};

TEST(EscPosGenerator, LinesOnPaper)
{
    const EscPosGenerator g;
    const PosStyles center { PosAlign::Center, false };
    const PosStyles right { PosAlign::Right, false };
    // Centring rounds the left margin down: 27 characters leave 5 blanks, of which 2 go in front.
    // A row is padded per column: shares 5 and 7 give 13 and 19 characters, so continued lines of
    // the second column start after 13 blanks. Dereferencing row() needs shares that add up to 12,
    // as they do in each case here.
    const LayoutCase cases[] = {
        { "long text wraps at blanks",
            g.text("Terima kasih atas kunjungan Anda, sampai jumpa lagi"),
            { "Terima kasih atas kunjungan", "Anda, sampai jumpa lagi" } },
        { "word longer than the line is split",
            g.text("a 0123456789012345678901234567890123456789 b"),
            { "a", "01234567890123456789012345678901", "23456789 b" } },
        { "exactly a line is kept whole", g.text(QString(32, 'x')), { QString(32, 'x') } },
        { "blanks of a short text are kept", g.text("  a   b"), { "  a   b" } },
        { "centred text", g.text("Zentil", center), { "             Zentil" } },
        { "right text", g.text("Zentil", right), { "                          Zentil" } },
        { "centred lines each centred",
            g.text("Terima kasih atas kunjungan Anda, sampai jumpa", center),
            { "  Terima kasih atas kunjungan", "       Anda, sampai jumpa" } },
        { "row columns", *g.row({ { "Subtotal", 8 }, { "43000", 4 } }),
            { "Subtotal             43000" } },
        { "row right and centre", *g.row({ { "ab", 6, { PosAlign::Right } }, { "cd", 6, center } }),
            { "              ab       cd" } },
        { "row wraps inside its column",
            *g.row({ { "Outlet", 5 }, { "Outlet Kemang Raya Jakarta Selatan Timur", 7 } }),
            { "Outlet       Outlet Kemang Raya", "             Jakarta Selatan",
                "             Timur" } },
        { "left column wraps, right one blank below",
            *g.row({ { "Croissant Keju Cokelat Almond", 8 }, { "13000", 4 } }),
            { "Croissant Keju       13000", "Cokelat Almond" } },
        { "empty row", *g.row({ { "", 12 } }), { "" } },
        { "cut", g.cut(), { "", "", "", "", "", "- - - - - - potong - - - - - - -" } },
    };
    for (const LayoutCase &c : cases) {
        EXPECT_EQ(paper(c.bytes), c.paper) << c.name;
        for (const PreviewLine &line : previewLines(c.bytes)) {
            // The generator has to break lines itself. A wrapped line would mean that it sent more
            // than 32 characters and left the break to the printer, which splits words and loses
            // the column margins.
            EXPECT_FALSE(line.wrapped) << c.name;
            EXPECT_LE(line.text.size(), 32) << c.name;
        }
    }
}

TEST(EscPosGenerator, RowsEndWithoutPaddingAndUseNoPositionCommands)
{
    const EscPosGenerator generator;
    // The empty second column adds no blanks; trailing ones could push a full line over the edge.
    EXPECT_EQ(*generator.row({ { "A", 6 }, { "", 6 } }), QByteArray("A\n"));
    const QByteArray row
        = *generator.row({ { "Tanggal", 5 }, { "01 Mei 2024", 7, { PosAlign::Right } } });
    // "Tanggal" leaves 6 of its 13 characters free and the date 8 of its 19, which makes 14
    // blanks. They are sent as plain spaces, not as a move of the print head.
    EXPECT_EQ(row, QByteArray("Tanggal") + QByteArray(14, ' ') + "01 Mei 2024\n");
}

TEST(EscPosGenerator, BoldColumnMarksOnlyItsCharacters)
{
    const EscPosGenerator generator;
    const QByteArray row
        = *generator.row({ { "Grand Total", 8 }, { "47730", 4, { PosAlign::Left, true } } });
    // Bold goes on after the 10 padding blanks and off before the line feed. The last zero is
    // added as a char, since a C string would end at it.
    EXPECT_EQ(row,
        QByteArray("Grand Total") + QByteArray(10, ' ')
            + "\x1b"
              "E\x01"
              "47730\x1b"
              "E"
            + '\0' + "\n");
    const QList<PreviewLine> lines = previewLines(row);
    ASSERT_EQ(lines.size(), 1);
    // The flag for the whole line stays false when only a part is bold; the spans tell which part.
    // The amount starts at 21, the width of the first column.
    EXPECT_FALSE(lines[0].bold);
    const QList<BoldSpan> spans = boldSpans(lines[0]);
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans[0].start, 21);
    EXPECT_EQ(spans[0].length, 5);
}

TEST(EscPosPreview, StylesOfWholeLines)
{
    const EscPosGenerator g;
    const QList<PreviewLine> lines
        = previewLines(g.reset() + g.text("Kopi", { PosAlign::Center, true })
            + g.text("Zentil", { PosAlign::Right, false }) + g.text("kiri") + g.cut());
    // Three texts, the five feeds of the cut and the cut itself make nine; the reset adds no line.
    // That puts the cut at index 8.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0].text, "Kopi");
    EXPECT_EQ(lines[0].align, PosAlign::Center);
    EXPECT_TRUE(lines[0].bold);
    // One flag for each character of the text. The margin that centres a line is not part of it.
    EXPECT_EQ(lines[0].boldChars, QList<bool>(4, true));
    EXPECT_EQ(lines[1].align, PosAlign::Right);
    EXPECT_FALSE(lines[1].bold);
    EXPECT_EQ(lines[2].align, PosAlign::Left);
    EXPECT_EQ(lines[2].boldChars, QList<bool>(4, false));
    EXPECT_EQ(lines[8].kind, PreviewLine::Kind::Cut);
}

TEST(EscPosPreview, ReadsLikeThePrinter)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList paper;
    };
    // Skipping an unknown command needs its exact length: ESC ! and GS B take one byte, ESC p
    // takes three, and GS ( k carries its own count, here 3 + 0 * 256, so "123" is dropped and "d"
    // printed. One byte too few or too many would change "abcd". ESC d 2 ends the current line
    // with its first feed, leaving one blank line after "ab".
    const Case cases[] = {
        { "a full line continues on the next", QByteArray(40, 'x') + '\n',
            { QString(32, 'x'), QString(8, 'x') } },
        { "alignment counts only at the start of a line",
            bytes("ab\x1b"
                  "a\x02"
                  "cd\n"),
            { "abcd" } },
        { "reset clears what was not printed yet", bytes("zz\x1b@ok\n"), { "ok" } },
        { "unknown commands and their parameters are skipped",
            bytes("\x1b!\x08"
                  "a\x1d"
                  "B\x01"
                  "b\x1bp\x00\x19\xfa"
                  "c\x1d(k\x03\x00"
                  "123d\n"),
            { "abcd" } },
        { "other control bytes print nothing", bytes("a\r\tb\x07\n"), { "ab" } },
        { "bytes above ASCII print as ?", bytes("a\x82\n"), { "a?" } },
        { "a cut ends the line before it", bytes("ab\x1dV\x00"),
            { "ab", "- - - - - - potong - - - - - - -" } },
        { "text without a final line feed is shown", QByteArray("ab"), { "ab" } },
        { "feed n lines",
            bytes("ab\x1b"
                  "d\x02"),
            { "ab", "" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(paper(c.bytes), c.paper) << c.name;
    // The break after 32 characters comes from the paper's width and not from a line feed, which
    // is what the flag records.
    EXPECT_TRUE(previewLines(QByteArray(40, 'x')).first().wrapped);
}

TEST(EscPosPreview, TruncatedAndGarbageBytesAreSafe)
{
    const EscPosGenerator g;
    const QByteArray receipt = g.reset() + g.text("Kopi Kenangan", { PosAlign::Center, true })
        + *g.row({ { "Grand Total", 8 }, { "47730", 4, { PosAlign::Left, true } } }) + g.cut();
    // Cuts the receipt at each length from nothing to all of it, so the bytes end once inside each
    // command and before each parameter.
    for (qsizetype size = 0; size <= receipt.size(); ++size) {
        for (const PreviewLine &line : previewLines(receipt.left(size))) {
            EXPECT_LE(line.text.size(), 32);
            // boldChars runs parallel to text; code that walks one with the other's index depends
            // on equal sizes.
            EXPECT_EQ(line.boldChars.size(), line.text.size());
        }
    }
    // Commands that stop before their parameters. GS V A wants one more byte, and GS ( ends before
    // its length is complete. Only the last input has text to show, so one line is the most that
    // may come out.
    const QByteArray cutShort[] = { bytes("\x1b"), bytes("\x1d"), bytes("\x1dV"),
        bytes("\x1b"
              "a"),
        bytes("\x1d(\xff\xff"), bytes("\x1dVA"), bytes("ab\x1b") };
    for (const QByteArray &input : cutShort)
        EXPECT_LE(previewLines(input).size(), 1);

    // The fixed seed repeats the same bytes on each run with the same library, so a failure can be
    // reproduced. The distribution is over int because the standard does not allow it for char.
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        // Lengths go from 1 to 996 bytes in steps of 5.
        QByteArray garbage(1 + round * 5, '\0');
        for (char &c : garbage)
            c = char(byte(random));
        for (const PreviewLine &line : previewLines(garbage)) {
            EXPECT_LE(line.text.size(), 32);
            EXPECT_EQ(line.boldChars.size(), line.text.size());
        }
    }
}

TEST(EscPosPreview, CutMarkerFillsThePaper)
{
    // "potong" leaves 26 places, 12 before it and 14 after it.
    EXPECT_EQ(cutMarker(32), "- - - - - - potong - - - - - - -");
    EXPECT_EQ(cutMarker(32).size(), 32);
    // Four columns are fewer than the word has letters, and the marker must still not run over.
    EXPECT_EQ(cutMarker(4).size(), 4);
}

} // namespace
