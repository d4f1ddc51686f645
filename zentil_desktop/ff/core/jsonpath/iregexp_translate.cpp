/*
 * Checks a pattern against the I-Regexp grammar and rewrites it for PCRE2 in a single
 * left-to-right pass. The parsing methods follow the grammar from alternatives down to atoms,
 * sharing a read position and an output string that they advance together. Text outside the
 * grammar throws Invalid, which toPcre turns into an absent result, so partial output is never
 * returned.
 */
#include "ff/core/jsonpath/iregexp.h"

#include "ff/core/jsonpath/utf8.h"

#include <cstdio>

namespace jsonpath::iregexp {

namespace {

struct Invalid { };

// Reads an I-Regexp and writes the PCRE2 pattern that means the same.
class Translator {
public:
    // Keeps only a view, so the pattern text must outlive the translator.
    explicit Translator(std::string_view pattern)
        : text_(pattern)
    {
    }

    std::string run()
    {
        regexp();
        // Parsing also stops at an unmatched ')', so for "a)" the leftover character makes the
        // pattern invalid.
        if (!atEnd())
            throw Invalid {};
        return out_;
    }

private:
    static constexpr int kMaxDepth = 64;

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const
    {
        // Past the end this gives a null character, so lookahead needs no bounds checks, but a
        // null inside the pattern looks the same; atEnd tells the two apart.
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    char32_t takeCodePoint() { return utf8::next(text_, pos_); }

    // Every literal goes out as \x{...} so no character keeps a PCRE meaning.
    void emitLiteral(char32_t cp)
    {
        // The longest output, \x{10FFFF}, takes ten characters plus the terminator, so it fits.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "\\x{%X}", static_cast<unsigned>(cp));
        out_ += buffer;
    }

    void regexp()
    {
        // Bounds the recursion through group. The outermost level counts as one, so 63 nested
        // groups pass and the 64th is refused.
        if (++depth_ > kMaxDepth)
            throw Invalid {};
        branch();
        while (peek() == '|') {
            ++pos_;
            out_ += '|';
            branch();
        }
        --depth_;
    }

    void branch()
    {
        // A branch may be empty, so "a|" and "()" are accepted.
        while (!atEnd() && peek() != '|' && peek() != ')')
            piece();
    }

    void piece()
    {
        atom();
        quantifier();
    }

    void atom();
    void group();
    void escape();
    void quantifier();
    void digits();
    void characterClass();
    void classItem();
    char32_t classCharacter();
    bool propertyEscape();
    void category();

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string out_;
};

void Translator::atom()
{
    const char c = peek();
    if (c == '(') {
        group();
    } else if (c == '[') {
        characterClass();
    } else if (c == '\\') {
        escape();
    } else if (c == '.') {
        // Matches the ECMAScript and PCRE mappings: any code point but CR and LF.
        ++pos_;
        out_ += "[^\\n\\r]";
    } else if (c == '^' || c == '$') {
        // Anchors, as ECMAScript and PCRE read them (the compliance suite expects this).
        ++pos_;
        // PCRE's own $ would also match before a final newline; \z matches only at the very end.
        out_ += c == '^' ? "^" : "\\z";
    } else if (std::string_view(")*+?]{|}").find(c) != std::string_view::npos) {
        // These characters are syntax and cannot start an atom, so "*a" is refused; as literals
        // they must be escaped.
        throw Invalid {};
    } else {
        emitLiteral(takeCodePoint());
    }
}

void Translator::group()
{
    ++pos_;
    // The group is written as non-capturing, since only its grouping matters.
    out_ += "(?:";
    regexp();
    if (peek() != ')')
        throw Invalid {};
    ++pos_;
    out_ += ')';
}

// Escapes that stand for one character, outside or inside a class.
bool isSingleCharEscape(char c)
{
    return c != '\0' && std::string_view("()*+-.?[\\]^nrt{|}").find(c) != std::string_view::npos;
}

char32_t escapedCharacter(char c)
{
    if (c == 'n')
        return '\n';
    if (c == 'r')
        return '\r';
    if (c == 't')
        return '\t';
    return static_cast<unsigned char>(c);
}

void Translator::escape()
{
    if (propertyEscape())
        return;
    const char c = peek(1);
    // Refuses escapes that PCRE2 would accept with a meaning of its own, such as \d or the back
    // reference \1.
    if (!isSingleCharEscape(c))
        throw Invalid {};
    pos_ += 2;
    emitLiteral(escapedCharacter(c));
}

// \p{..} and \P{..}: PCRE2 knows the same general category names.
bool Translator::propertyEscape()
{
    if (peek() != '\\' || (peek(1) != 'p' && peek(1) != 'P'))
        return false;
    if (peek(2) != '{')
        throw Invalid {};
    // Copies the opening \p{ or \P{ as it stands, so the case of the letter keeps its negation.
    out_ += text_.substr(pos_, 3);
    pos_ += 3;
    category();
    if (peek() != '}')
        throw Invalid {};
    ++pos_;
    out_ += '}';
    return true;
}

void Translator::category()
{
    // Each entry holds a main category, a space, then the second letters allowed after it. "Lu"
    // matches the first entry and writes both letters; for "Lx" only L is taken, and
    // propertyEscape then fails because it finds x instead of the closing brace.
    static constexpr std::string_view subcategories[]
        = { "L lmotu", "M cen", "N dlo", "P cdefios", "Z lps", "S ckmo", "C cfno" };
    for (const std::string_view group : subcategories) {
        if (peek() != group[0])
            continue;
        out_ += group[0];
        ++pos_;
        if (peek() != '\0' && group.substr(2).find(peek()) != std::string_view::npos)
            out_ += text_[pos_++];
        return;
    }
    throw Invalid {};
}

// Takes at most one quantifier. In "a*?" the '?' is left for the next atom, which rejects it, so
// lazy and possessive forms do not get through.
void Translator::quantifier()
{
    const char c = peek();
    if (c == '*' || c == '+' || c == '?') {
        out_ += c;
        ++pos_;
        return;
    }
    if (c != '{')
        return;
    out_ += '{';
    ++pos_;
    digits();
    if (peek() == ',') {
        out_ += ',';
        ++pos_;
        // The upper bound may be left out, as in {2,}, but {,3} fails because digits needs at
        // least one digit. The order of the bounds is not compared here; compile treats a pattern
        // that PCRE2 rejects as invalid.
        if (peek() != '}')
            digits();
    }
    if (peek() != '}')
        throw Invalid {};
    out_ += '}';
    ++pos_;
}

void Translator::digits()
{
    if (peek() < '0' || peek() > '9')
        throw Invalid {};
    while (peek() >= '0' && peek() <= '9')
        out_ += text_[pos_++];
}

void Translator::characterClass()
{
    ++pos_;
    out_ += '[';
    if (peek() == '^') {
        ++pos_;
        out_ += '^';
    }
    // A leading '-' is literal. Otherwise one item is required, which makes "[]" invalid.
    if (peek() == '-') {
        ++pos_;
        emitLiteral('-');
    } else {
        classItem();
    }
    while (peek() != ']') {
        if (atEnd())
            throw Invalid {};
        if (peek() == '-') {
            // A '-' is literal only as the last thing in the class.
            if (peek(1) != ']')
                throw Invalid {};
            ++pos_;
            emitLiteral('-');
            continue;
        }
        classItem();
    }
    ++pos_;
    out_ += ']';
}

void Translator::classItem()
{
    if (propertyEscape())
        return;
    emitLiteral(classCharacter());
    // A '-' starts a range only when something other than ']' follows. In "[a-]" it is left for
    // characterClass to write as a literal, while in "[a-c-e]" the second '-' follows a finished
    // range and is refused there.
    if (peek() == '-' && peek(1) != ']' && pos_ + 1 < text_.size()) {
        ++pos_;
        out_ += '-';
        emitLiteral(classCharacter());
    }
}

char32_t Translator::classCharacter()
{
    const char c = peek();
    // These characters must be escaped inside a class; a '^' after the first position is taken as
    // an ordinary character.
    if (atEnd() || c == '-' || c == '[' || c == ']')
        throw Invalid {};
    if (c != '\\')
        return takeCodePoint();
    const char escaped = peek(1);
    if (!isSingleCharEscape(escaped))
        throw Invalid {};
    pos_ += 2;
    return escapedCharacter(escaped);
}

} // namespace

std::optional<std::string> toPcre(std::string_view pattern)
{
    // Validate first, because the translator decodes code points without checking the encoding
    // itself.
    if (!utf8::isValid(pattern))
        return std::nullopt;
    try {
        return Translator(pattern).run();
    } catch (const Invalid &) {
        return std::nullopt;
    }
}

} // namespace jsonpath::iregexp
