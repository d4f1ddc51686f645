/*
 * Evaluates the filter expression trees that the selectors apply to candidate nodes. Evaluation
 * recurses through test for logical results, while value and nodes produce operands for
 * comparisons and function arguments. It depends on the parser's type checks, so operand counts
 * and kinds are not checked again here.
 */
#include "ff/core/jsonpath/compare.h"
#include "ff/core/jsonpath/evaluator.h"

namespace jsonpath {

bool Evaluator::test(const Expr &expr, const Json &current) const
{
    const auto &operands = expr.operands;
    switch (expr.kind) {
    case Expr::Kind::Or:
        // Short-circuiting matters for cost too: a skipped right operand adds no visits.
        return test(*operands[0], current) || test(*operands[1], current);
    case Expr::Kind::And:
        return test(*operands[0], current) && test(*operands[1], current);
    case Expr::Kind::Not:
        return !test(*operands[0], current);
    case Expr::Kind::Compare:
        return compare(expr.op, value(*operands[0], current), value(*operands[1], current));
    case Expr::Kind::Test:
        return exists(*operands[0], current);
    case Expr::Kind::Call:
        return call(expr, current).logical;
    case Expr::Kind::Literal:
    case Expr::Kind::Query:
        break; // the parser wraps these; not reached
    }
    return false;
}

bool Evaluator::exists(const Expr &operand, const Json &current) const
{
    if (operand.kind != Expr::Kind::Query)
        return !nodes(operand, current).empty();
    // Singular queries come first because they need no node list; even absolute ones are walked
    // again here instead of being cached.
    if (operand.query.isSingular())
        return singular(operand.query, current) != nullptr;
    if (operand.query.absolute)
        return !absoluteResult(operand.query).empty(); // no copy of a shared result
    return !run(operand.query, current).empty();
}

Value Evaluator::value(const Expr &expr, const Json &current) const
{
    switch (expr.kind) {
    case Expr::Kind::Literal:
        return Value::of(&expr.literal);
    case Expr::Kind::Query: {
        const Json *node = singular(expr.query, current);
        // A missing node gives an empty Value, which differs from a JSON null that is present in
        // the document.
        return node ? Value::of(node) : Value();
    }
    case Expr::Kind::Call:
        return call(expr, current).value;
    default:
        return Value();
    }
}

Nodes Evaluator::nodes(const Expr &expr, const Json &current) const
{
    if (expr.kind != Expr::Kind::Query)
        return expr.kind == Expr::Kind::Call ? call(expr, current).nodes : Nodes {};
    if (!expr.query.absolute)
        return run(expr.query, current);
    const Nodes &shared = absoluteResult(expr.query);
    countVisits(shared.size()); // each copy handed to a function is work too
    return shared;
}

Outcome Evaluator::call(const Expr &expr, const Json &current) const
{
    const Function &function = *expr.function;
    std::vector<Argument> arguments(expr.operands.size());
    // Operands and declared parameters share an index; the parser has already rejected calls where
    // their counts differ.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Expr &operand = *expr.operands[i];
        switch (function.parameters[i]) {
        case ExprType::Value:
            arguments[i].value = value(operand, current);
            break;
        case ExprType::Logical:
            arguments[i].logical = test(operand, current);
            break;
        case ExprType::Nodes:
            arguments[i].nodes = nodes(operand, current);
            break;
        }
    }
    // Charged before the call, so an evaluation that is out of budget throws without starting the
    // function.
    countVisits(function.visits);
    return function.call(arguments);
}

} // namespace jsonpath
