/*
 * Implements the functions a filter can call and the table that declares their types. The parser
 * looks functions up by name and checks arguments against the declared parameters; the evaluator
 * then fills one Argument per parameter and calls through the stored pointer. Each function
 * therefore reads only the argument member its table entry declares.
 */
#include "ff/core/jsonpath/functions.h"

#include "ff/core/jsonpath/iregexp.h"
#include "ff/core/jsonpath/utf8.h"

#include <array>
#include <cstdint>

namespace jsonpath {

namespace {

Outcome valueOutcome(Value value)
{
    return Outcome { std::move(value), false, {} };
}

Outcome logicalOutcome(bool logical)
{
    return Outcome { Value(), logical, {} };
}

Outcome length(const std::vector<Argument> &args)
{
    const Value &arg = args[0].value;
    if (arg.isNothing())
        return {};
    // A JSON value without a length, such as a number, a boolean or null, ends in an empty outcome
    // rather than an error.
    const Json &json = arg.get();
    if (json.is_string()) {
        // Strings need their own path, because size() on a JSON string gives 1 whatever its text.
        const auto size = utf8::length(json.get_ref<const std::string &>());
        return valueOutcome(Value::owning(static_cast<std::uint64_t>(size)));
    }
    if (json.is_array() || json.is_object())
        return valueOutcome(Value::owning(static_cast<std::uint64_t>(json.size())));
    return {};
}

Outcome count(const std::vector<Argument> &args)
{
    // Duplicates in the node list are counted separately.
    return valueOutcome(Value::owning(static_cast<std::uint64_t>(args[0].nodes.size())));
}

Outcome value(const std::vector<Argument> &args)
{
    const Nodes &nodes = args[0].nodes;
    // Only a list of exactly one node has a value; none or several give nothing.
    return nodes.size() == 1 ? valueOutcome(Value::of(nodes.front())) : Outcome {};
}

// Both arguments must be strings; anything else, or a bad pattern, is false.
bool regexApplies(const std::vector<Argument> &args, iregexp::Mode mode)
{
    const Value &subject = args[0].value;
    const Value &pattern = args[1].value;
    // Test for nothing before calling get, since a query that found no node supplies no JSON value
    // to inspect.
    if (subject.isNothing() || pattern.isNothing())
        return false;
    if (!subject.get().is_string() || !pattern.get().is_string())
        return false;
    return iregexp::matches(subject.get().get_ref<const std::string &>(),
        pattern.get().get_ref<const std::string &>(), mode);
}

Outcome match(const std::vector<Argument> &args)
{
    return logicalOutcome(regexApplies(args, iregexp::Mode::WholeString));
}

Outcome search(const std::vector<Argument> &args)
{
    return logicalOutcome(regexApplies(args, iregexp::Mode::Substring));
}

// A match may take iregexp::kMatchStepLimit steps, about as long as this
// many node visits: so many matches cannot outlast the work bound.
constexpr std::size_t kRegexVisits = 500;

const std::array<Function, 5> &functions()
{
    using T = ExprType;
    // Built once and kept for the rest of the program, because parsed call expressions store
    // pointers to these entries. The parameter types must match the members each function reads.
    static const std::array<Function, 5> table { {
        { "length", { T::Value }, T::Value, length },
        { "count", { T::Nodes }, T::Value, count },
        { "match", { T::Value, T::Value }, T::Logical, match, kRegexVisits },
        { "search", { T::Value, T::Value }, T::Logical, search, kRegexVisits },
        { "value", { T::Nodes }, T::Value, value },
    } };
    return table;
}

} // namespace

const Function *findFunction(std::string_view name)
{
    for (const Function &function : functions()) {
        if (function.name == name)
            return &function;
    }
    return nullptr;
}

} // namespace jsonpath
