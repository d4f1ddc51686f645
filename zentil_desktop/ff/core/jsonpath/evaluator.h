#pragma once

#include "ff/core/jsonpath/ast.h"
#include "ff/core/jsonpath/functions.h"
#include "ff/core/jsonpath/value.h"

// Runs parsed queries over a document. Results point into the document (or
// into the query, for literals), never at copies.
namespace jsonpath {

class Evaluator {
public:
    explicit Evaluator(const Json &root)
        : root_(root)
    {
    }

    // The nodes the query selects; `current` is where a relative query starts.
    Nodes run(const Node &query, const Json &current) const;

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

    const Json &root_;
};

} // namespace jsonpath
