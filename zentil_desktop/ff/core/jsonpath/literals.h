#pragma once

#include "ff/core/json.h"
#include "ff/core/jsonpath/cursor.h"

#include <cstdint>
#include <optional>
#include <string>

// Lexing of the literal tokens a query contains: quoted strings and numbers.
namespace jsonpath::literals {

// The largest magnitude an index or slice bound may have (the I-JSON safe range).
inline constexpr std::int64_t kMaxSafeInteger = (std::int64_t { 1 } << 53) - 1;

// Reads a quoted string (either quote style) with its escapes resolved.
std::string readString(Cursor &cursor);

// Reads an index or slice bound: no leading zeros, no "-0", within the safe range.
std::int64_t readInteger(Cursor &cursor);

// Reads an integer when one starts here, leaving the cursor alone otherwise.
std::optional<std::int64_t> readOptionalInteger(Cursor &cursor);

// Reads a JSON number as written in a filter comparison.
Json readNumber(Cursor &cursor);

} // namespace jsonpath::literals
