/*
 * Parses the structure of a query by recursive descent, with all methods moving one shared cursor.
 * After `$`, segments are collected until none follows; a bracketed segment reads a
 * comma-separated list of selectors, and a filter selector hands over to the expression methods.
 * Malformed text fails through the cursor, while an optional piece that is not there leaves the
 * cursor where it was.
 */
#include "ff/core/jsonpath/parser.h"

#include "ff/core/jsonpath/literals.h"

namespace jsonpath {

namespace {

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Any byte of a multi-byte UTF-8 sequence is a non-ASCII character, all of
// which may appear in a member name shorthand.
bool isNameFirst(char c)
{
    return isAlpha(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Digits may continue a name but not begin one, so "$.1a" fails.
bool isNameChar(char c)
{
    return isNameFirst(c) || Cursor::isDigit(c);
}

} // namespace

Parser::NestingGuard::NestingGuard(Parser &parser)
    : parser_(parser)
{
    // Counting comes before the test, so 64 levels pass and the 65th fails. The count is taken
    // back by hand because a constructor that throws gets no destructor call.
    if (++parser_.nesting_ > kMaxNesting) {
        --parser_.nesting_;
        parser_.cursor_.fail("nesting too deep");
    }
}

Node Parser::parseQuery()
{
    cursor_.expect("$");
    Node node = queryAfterIdentifier(true);
    // segment gives back blanks that no segment follows, so blanks at the end of the query fail
    // here too.
    if (!cursor_.atEnd())
        cursor_.fail("unexpected character");
    return node;
}

Node Parser::queryAfterIdentifier(bool absolute)
{
    Node node;
    node.absolute = absolute;
    while (std::optional<Segment> next = segment())
        node.segments.push_back(std::move(*next));
    return node;
}

// The next segment, or absent (with the cursor where it was) when none follows.
std::optional<Segment> Parser::segment()
{
    const std::size_t start = cursor_.position();
    cursor_.skipBlanks();
    // Tested before the single dot, which would otherwise match the first half of "..".
    if (cursor_.consume("..")) {
        if (cursor_.peek() != '[')
            return shorthandSegment(true);
        return Segment { true, bracketedSelection() };
    }
    if (cursor_.consume("."))
        return shorthandSegment(false);
    if (cursor_.peek() == '[')
        return Segment { false, bracketedSelection() };
    cursor_.rewind(start);
    return std::nullopt;
}

// The part after "." or "..": a wildcard or a member name.
Segment Parser::shorthandSegment(bool descendant)
{
    Selector selector;
    if (cursor_.consume("*")) {
        selector.kind = Selector::Kind::Wildcard;
    } else {
        selector.kind = Selector::Kind::Name;
        selector.name = memberNameShorthand();
    }
    return Segment { descendant, { std::move(selector) } };
}

std::string Parser::memberNameShorthand()
{
    if (!isNameFirst(cursor_.peek()))
        cursor_.fail("expected a member name");
    std::string name;
    while (isNameChar(cursor_.peek()))
        name += cursor_.take();
    return name;
}

std::vector<Selector> Parser::bracketedSelection()
{
    // Held until the closing bracket has been read, so brackets reached from inside a filter count
    // as a deeper level.
    const NestingGuard guard(*this);
    cursor_.expect("[");
    std::vector<Selector> selectors;
    // At least one selector is needed after the bracket and after each comma: "[]" and "[1,]" both
    // end in indexOrSlice, which fails on the "]".
    do {
        cursor_.skipBlanks();
        selectors.push_back(selector());
        cursor_.skipBlanks();
    } while (cursor_.consume(","));
    cursor_.expect("]");
    return selectors;
}

Selector Parser::selector()
{
    Selector selector;
    switch (cursor_.peek()) {
    case '\'':
    case '"':
        selector.kind = Selector::Kind::Name;
        selector.name = literals::readString(cursor_);
        return selector;
    case '*':
        cursor_.take();
        selector.kind = Selector::Kind::Wildcard;
        return selector;
    case '?':
        return filterSelector();
    default:
        return indexOrSlice();
    }
}

// "[start S] : S [end S] [: [S step]]" or a lone index.
Selector Parser::indexOrSlice()
{
    Selector selector;
    const std::optional<std::int64_t> start = literals::readOptionalInteger(cursor_);
    const std::size_t afterStart = cursor_.position();
    cursor_.skipBlanks();
    if (!cursor_.consume(":")) {
        if (!start)
            cursor_.fail("expected a selector");
        // The blanks were skipped only to look for a colon, so a lone index hands them back.
        cursor_.rewind(afterStart);
        selector.kind = Selector::Kind::Index;
        selector.index = *start;
        return selector;
    }
    selector.kind = Selector::Kind::Slice;
    // Absent bounds stay absent: "::-1" leaves start and end empty and sets step to -1.
    selector.slice.start = start;
    cursor_.skipBlanks();
    selector.slice.end = literals::readOptionalInteger(cursor_);
    cursor_.skipBlanks();
    if (cursor_.consume(":")) {
        cursor_.skipBlanks();
        // A second colon with nothing behind it, as in "1:5:", means step 1.
        selector.slice.step = literals::readOptionalInteger(cursor_).value_or(1);
    }
    return selector;
}

Selector Parser::filterSelector()
{
    cursor_.expect("?");
    cursor_.skipBlanks();
    Selector selector;
    selector.kind = Selector::Kind::Filter;
    selector.filter = asLogical(logicalOr());
    return selector;
}

} // namespace jsonpath
