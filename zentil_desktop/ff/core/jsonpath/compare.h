#pragma once

#include "ff/core/jsonpath/ast.h"
#include "ff/core/jsonpath/value.h"

// Comparison of filter values: Nothing equals only Nothing, numbers compare
// by value, arrays and objects by deep equality, and only numbers and
// strings are ordered.
namespace jsonpath {

bool compare(CompareOp op, const Value &left, const Value &right);

// Deep equality that ignores member order and number representation.
bool jsonEqual(const Json &left, const Json &right);

} // namespace jsonpath
