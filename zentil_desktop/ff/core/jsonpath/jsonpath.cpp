/*
 * Turns query text into a shared, immutable tree and runs that tree against JSON values. What
 * parsing or running throws as a std::exception ends here as an absent result with a message, so
 * callers only test the optional. Each selection builds its own evaluator.
 */
#include "ff/core/jsonpath/jsonpath.h"

#include "ff/core/jsonpath/ast.h"
#include "ff/core/jsonpath/evaluator.h"
#include "ff/core/jsonpath/parser.h"
#include "ff/core/jsonpath/utf8.h"

#include <exception>

namespace jsonpath {

namespace {

void report(std::string *error, const std::string &what)
{
    if (error)
        *error = what;
}

} // namespace

Query::Query(std::shared_ptr<const Node> root)
    : root_(std::move(root))
{
}

std::optional<Query> Query::parse(std::string_view text, std::string *error)
{
    // Checked before parsing because the parser takes any byte from 0x80 up as a name character
    // and would let broken sequences into names.
    if (!utf8::isValid(text)) {
        report(error, "query is not valid UTF-8");
        return std::nullopt;
    }
    try {
        return Query(std::make_shared<const Node>(Parser(text).parseQuery()));
    } catch (const std::exception &e) { // ParseError, or running out of memory
        report(error, e.what());
        return std::nullopt;
    }
}

std::vector<const Json *> Query::select(const Json &root) const
{
    Work work;
    // A failed evaluation becomes an empty list here, and its reason is dropped.
    return select(root, work).value_or(std::vector<const Json *> {});
}

std::optional<std::vector<const Json *>> Query::select(
    const Json &root, Work &work, std::string *error) const
{
    Evaluator evaluator(root, work.visitLimit);
    try {
        auto nodes = evaluator.run(*root_, root);
        work.visited = evaluator.visited();
        return nodes;
    } catch (const std::exception &e) {
        // The work bound, or running out of memory; either way an absent
        // result beats an escaping exception.
        work.visited = evaluator.visited();
        report(error, e.what());
        return std::nullopt;
    }
}

} // namespace jsonpath
