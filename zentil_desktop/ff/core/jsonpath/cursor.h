#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A read position over query text, used by the parser files.
namespace jsonpath {

// Thrown inside the parser only; Query::parse turns it into an absent result.
class ParseError : public std::runtime_error {
public:
    ParseError(const std::string &what, std::size_t position)
        : std::runtime_error(what + " at offset " + std::to_string(position))
    {
    }
};

class Cursor {
public:
    explicit Cursor(std::string_view text)
        : text_(text)
    {
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    std::size_t position() const { return pos_; }
    void rewind(std::size_t position) { pos_ = position; }

    // The text read since `from`.
    std::string_view readSince(std::size_t from) const { return text_.substr(from, pos_ - from); }

    // The byte `ahead` places on, or NUL past the end (NUL never starts a token).
    char peek(std::size_t ahead = 0) const
    {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    bool peekIs(std::string_view token) const { return text_.substr(pos_).starts_with(token); }

    char take() { return atEnd() ? '\0' : text_[pos_++]; }

    bool consume(std::string_view token)
    {
        if (!peekIs(token))
            return false;
        pos_ += token.size();
        return true;
    }

    void expect(std::string_view token)
    {
        if (!consume(token))
            fail("expected '" + std::string(token) + "'");
    }

    // Skips the blanks the grammar allows: space, tab, line feed, carriage return.
    void skipBlanks()
    {
        while (!atEnd() && isBlank(text_[pos_]))
            ++pos_;
    }

    [[noreturn]] void fail(const std::string &what) const { throw ParseError(what, pos_); }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace jsonpath
