#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small UTF-8 helpers for query text and string values.
namespace jsonpath::utf8 {

// True when text is well-formed UTF-8 without encoded surrogates.
bool isValid(std::string_view text);

void append(std::string &out, char32_t codePoint);

// The number of code points in well-formed text.
std::size_t length(std::string_view text);

// Decodes the code point at pos of well-formed text and moves pos past it.
char32_t next(std::string_view text, std::size_t &pos);

} // namespace jsonpath::utf8
