#include "ff/core/jsonpath/iregexp.h"

#include <QRegularExpression>
#include <QString>

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace jsonpath::iregexp {

namespace {

// Patterns usually come from the query text, so a few compiled expressions
// serve every node a filter visits; the cache is cleared when it grows large.
constexpr std::size_t kCacheLimit = 256;

std::optional<QRegularExpression> compile(std::string_view pattern, Mode mode)
{
    const std::optional<std::string> pcre = toPcre(pattern);
    if (!pcre)
        return std::nullopt;
    QString text = QString::fromStdString(*pcre);
    if (mode == Mode::WholeString)
        text = QStringLiteral("\\A(?:") + text + QStringLiteral(")\\z");
    text = QStringLiteral("(*LIMIT_MATCH=%1)").arg(kMatchStepLimit) + text;
    QRegularExpression regex(text,
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::DontCaptureOption);
    if (!regex.isValid())
        return std::nullopt;
    regex.optimize();
    return regex;
}

// A copy of the compiled expression (implicitly shared, so cheap), or absent
// for a pattern that is not a valid I-Regexp.
std::optional<QRegularExpression> cached(std::string_view pattern, Mode mode)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::optional<QRegularExpression>> cache;

    std::string key(1, mode == Mode::WholeString ? 'w' : 's');
    key += pattern;
    const std::lock_guard lock(mutex);
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    if (cache.size() >= kCacheLimit)
        cache.clear();
    return cache.emplace(std::move(key), compile(pattern, mode)).first->second;
}

} // namespace

MatchTooComplex::MatchTooComplex()
    : std::runtime_error(
        "a regular expression match takes more than " + std::to_string(kMatchStepLimit) + " steps")
{
}

bool matches(std::string_view subject, std::string_view pattern, Mode mode)
{
    const std::optional<QRegularExpression> regex = cached(pattern, mode);
    if (!regex)
        return false;
    const QString text = QString::fromUtf8(subject.data(), static_cast<qsizetype>(subject.size()));
    const QRegularExpressionMatch match = regex->match(text);
    // A valid expression gives an invalid match only when PCRE2 gave up.
    if (!match.isValid())
        throw MatchTooComplex();
    return match.hasMatch();
}

} // namespace jsonpath::iregexp
