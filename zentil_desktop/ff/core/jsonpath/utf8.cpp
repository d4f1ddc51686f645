/*
 * Validates, encodes, counts and decodes UTF-8. isValid first checks the shape of each sequence
 * through the lead byte and its continuations, then has next decode it to judge the value. length
 * and next rely on text that has passed such a check.
 */
#include "ff/core/jsonpath/utf8.h"

namespace jsonpath::utf8 {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, or 0 for a byte that cannot lead.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes from 0xF5 up would exceed U+10FFFF,
    // so none of them leads.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

bool isValid(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t size = sequenceLength(static_cast<unsigned char>(text[pos]));
        if (size == 0 || pos + size > text.size())
            return false;
        for (std::size_t i = 1; i < size; ++i) {
            if (!isContinuation(static_cast<unsigned char>(text[pos + i])))
                return false;
        }
        // next advances the position it is given, so it gets a copy and pos stays at the start of
        // the sequence.
        std::size_t probe = pos;
        const char32_t cp = next(text, probe);
        // Rejects overlong forms, surrogates and values past U+10FFFF.
        static constexpr char32_t minimum[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // The table is indexed by length: E0 80 80 decodes to 0, below the 0x800 that three bytes
        // require.
        if (cp < minimum[size] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        pos += size;
    }
    return true;
}

void append(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        // Each sequence has exactly one byte that is no continuation, its lead.
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++count;
    }
    return count;
}

char32_t next(std::string_view text, std::size_t &pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t size = sequenceLength(lead);
    if (size == 0 || pos + size > text.size()) {
        ++pos; // not reached for well-formed text; keeps callers moving
        return 0xFFFD;
    }
    static constexpr unsigned char leadMask[] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    // The mask strips the length marker: E2 82 AC starts as 0x02, then becomes 0x82 and 0x20AC.
    char32_t cp = lead & leadMask[size];
    for (std::size_t i = 1; i < size; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += size;
    return cp;
}

} // namespace jsonpath::utf8
