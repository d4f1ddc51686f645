#pragma once

#include "ff/core/json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The parsed form of a JSONPath query, shared by the parser and the evaluator.
namespace jsonpath {

struct Expr;
struct Function;

struct Slice {
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
    std::int64_t step = 1;
};

struct Selector {
    enum class Kind { Name, Wildcard, Index, Slice, Filter };
    Kind kind = Kind::Wildcard;
    std::string name;
    std::int64_t index = 0;
    jsonpath::Slice slice;
    std::shared_ptr<const Expr> filter;
};

struct Segment {
    bool descendant = false;
    std::vector<Selector> selectors;
};

// A whole query, or a query nested in a filter (then it may start at `@`).
struct Node {
    bool absolute = true;
    std::vector<Segment> segments;

    // True when the query can select at most one node: only child segments
    // with one name or index selector each.
    bool isSingular() const;
};

// The three types a filter expression or function parameter can have.
enum class ExprType { Value, Logical, Nodes };

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct Expr {
    enum class Kind {
        Or,
        And,
        Not,
        Compare,
        Test, // an existence test of a query, or a test of a nodes-valued call
        Literal,
        Query,
        Call,
    };
    Kind kind = Kind::Literal;
    ExprType type = ExprType::Value;
    std::vector<std::unique_ptr<const Expr>> operands;
    CompareOp op = CompareOp::Equal;
    Json literal;
    Node query;
    const Function *function = nullptr;
};

using ExprPtr = std::unique_ptr<const Expr>;

} // namespace jsonpath
