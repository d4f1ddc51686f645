#pragma once

#include <optional>
#include <string>
#include <string_view>

// I-Regexp (RFC 9485) patterns, run through Qt's PCRE2-based QRegularExpression.
namespace jsonpath::iregexp {

enum class Mode { WholeString, Substring };

// The PCRE2 form of an I-Regexp, or absent when the text is not an I-Regexp.
std::optional<std::string> toPcre(std::string_view pattern);

// Whether the pattern matches the subject (all of it, or some part of it);
// false for a pattern that is not a valid I-Regexp.
bool matches(std::string_view subject, std::string_view pattern, Mode mode);

} // namespace jsonpath::iregexp
