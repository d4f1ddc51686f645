#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// I-Regexp (RFC 9485) patterns, run through Qt's PCRE2-based QRegularExpression.
namespace jsonpath::iregexp {

enum class Mode { WholeString, Substring };

// The backtracking steps (PCRE2's match limit) one match may take. Ordinary
// patterns need a handful; nested repetition like "(a|a)*" can take
// billions, and PCRE2's own limit still lets one match run for a second.
inline constexpr int kMatchStepLimit = 10'000;

// A match that needed more than kMatchStepLimit steps: its answer is unknown.
class MatchTooComplex : public std::runtime_error {
public:
    MatchTooComplex();
};

// The PCRE2 form of an I-Regexp, or absent when the text is not an I-Regexp.
std::optional<std::string> toPcre(std::string_view pattern);

// Whether the pattern matches the subject (all of it, or some part of it);
// false for a pattern that is not a valid I-Regexp. Throws MatchTooComplex
// past the step limit.
bool matches(std::string_view subject, std::string_view pattern, Mode mode);

} // namespace jsonpath::iregexp
