#pragma once

#include "ff/core/jsonpath/ast.h"
#include "ff/core/jsonpath/cursor.h"

#include <optional>
#include <string>
#include <string_view>

// A recursive-descent parser for whole queries; it throws ParseError.
namespace jsonpath {

class Parser {
public:
    explicit Parser(std::string_view text)
        : cursor_(text)
    {
    }

    // Parses the whole text as one query starting at `$`.
    Node parseQuery();

private:
    // Deeper nesting than this is refused, so hostile input cannot exhaust the stack.
    static constexpr int kMaxNesting = 64;

    // Counts one level of nesting while it lives.
    class NestingGuard {
    public:
        explicit NestingGuard(Parser &parser);
        ~NestingGuard() { --parser_.nesting_; }
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        Parser &parser_;
    };

    // Query structure (parser.cpp).
    Node queryAfterIdentifier(bool absolute);
    std::optional<Segment> segment();
    Segment shorthandSegment(bool descendant);
    std::vector<Selector> bracketedSelection();
    Selector selector();
    Selector indexOrSlice();
    Selector filterSelector();
    std::string memberNameShorthand();

    // Filter expressions (filter_parser.cpp).
    ExprPtr logicalOr();
    ExprPtr logicalAnd();
    ExprPtr basicExpr();
    ExprPtr negation();
    ExprPtr primary();
    ExprPtr parenthesized();
    ExprPtr literalOrCall();
    ExprPtr call(const std::string &name);
    ExprPtr embeddedQuery();
    std::optional<CompareOp> comparisonOperator();
    ExprPtr asLogical(ExprPtr expr);
    ExprPtr asArgument(ExprPtr expr, ExprType parameter);
    void requireComparable(const Expr &expr);

    Cursor cursor_;
    int nesting_ = 0;
};

} // namespace jsonpath
