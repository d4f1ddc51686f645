#pragma once

#include "ff/core/jsonpath/ast.h"
#include "ff/core/jsonpath/functions.h"
#include "ff/core/jsonpath/value.h"

#include <cstddef>
#include <stdexcept>
#include <unordered_map>

// Runs parsed queries over a document. Results point into the document (or
// into the query, for literals), never at copies.
namespace jsonpath {

// Thrown when an evaluation visits more nodes than its limit allows.
class WorkLimitExceeded : public std::runtime_error {
public:
    explicit WorkLimitExceeded(std::size_t limit);
};

class Evaluator {
public:
    Evaluator(const Json &root, std::size_t visitLimit)
        : root_(root)
        , visitLimit_(visitLimit)
    {
    }

    // The nodes the query selects; `current` is where a relative query starts.
    // Throws WorkLimitExceeded past the visit limit.
    Nodes run(const Node &query, const Json &current) const;

    std::size_t visited() const { return visited_; }

private:
    // Selection (evaluator.cpp).
    void applySegment(const Segment &segment, const Json &node, Nodes &out) const;
    void applySelector(const Selector &selector, const Json &node, Nodes &out) const;
    void applyFilter(const Expr &filter, const Json &node, Nodes &out) const;
    const Json *singular(const Node &query, const Json &current) const;

    // Filter expressions (filter_evaluator.cpp).
    bool test(const Expr &expr, const Json &current) const;
    bool exists(const Expr &operand, const Json &current) const;
    Value value(const Expr &expr, const Json &current) const;
    Nodes nodes(const Expr &expr, const Json &current) const;
    Outcome call(const Expr &expr, const Json &current) const;

    // An absolute query's result cannot depend on the current node, so each
    // is run once per evaluation instead of once per candidate node.
    const Nodes &absoluteResult(const Node &query) const;
    void countVisits(std::size_t count = 1) const;

    const Json &root_;
    const std::size_t visitLimit_;
    mutable std::size_t visited_ = 0;
    mutable std::unordered_map<const Node *, Nodes> absoluteResults_;
};

} // namespace jsonpath
