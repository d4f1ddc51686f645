#pragma once

#include "ff/core/jsonpath/ast.h"
#include "ff/core/jsonpath/value.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The function extensions a filter may call, with their declared types.
namespace jsonpath {

// What a call gives: the member its declared result type names.
struct Outcome {
    Value value;
    bool logical = false;
    Nodes nodes;
};

struct Function {
    std::string_view name;
    std::vector<ExprType> parameters;
    ExprType result;
    Outcome (*call)(const std::vector<Argument> &arguments);
    // The node visits a call counts as in the work bound, beyond its arguments.
    std::size_t visits = 0;
};

// The function of that name, or null when there is none.
const Function *findFunction(std::string_view name);

} // namespace jsonpath
