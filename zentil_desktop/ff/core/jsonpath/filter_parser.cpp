/*
 * Parses filter expressions by recursive descent, with one method per precedence level: logicalOr
 * calls logicalAnd, which calls basicExpr, which calls primary. Operands travel upward in raw
 * form, because a query may end up as an existence test, a comparison side or a function argument,
 * and only the caller knows which. asLogical, asArgument and requireComparable settle that role
 * and reject operands that do not fit, which lets the evaluator trust the tree's shape.
 */
#include "ff/core/jsonpath/functions.h"
#include "ff/core/jsonpath/literals.h"
#include "ff/core/jsonpath/parser.h"

#include <array>
#include <utility>

// The filter expression half of the parser, with the type checks that decide
// where a query, literal or function call may stand.
namespace jsonpath {

namespace {

std::unique_ptr<Expr> makeExpr(Expr::Kind kind, ExprType type, std::vector<ExprPtr> operands = {})
{
    auto expr = std::make_unique<Expr>();
    expr->kind = kind;
    expr->type = type;
    expr->operands = std::move(operands);
    return expr;
}

// A null second leaves a single operand, as Not and Test need.
std::unique_ptr<Expr> makeLogical(Expr::Kind kind, ExprPtr first, ExprPtr second = nullptr)
{
    std::vector<ExprPtr> operands;
    operands.push_back(std::move(first));
    if (second)
        operands.push_back(std::move(second));
    return makeExpr(kind, ExprType::Logical, std::move(operands));
}

// Calls are left out because whether they are logical depends on their declared result type, which
// asLogical checks separately.
bool isLogicalForm(Expr::Kind kind)
{
    return kind == Expr::Kind::Or || kind == Expr::Kind::And || kind == Expr::Kind::Not
        || kind == Expr::Kind::Compare || kind == Expr::Kind::Test;
}

// A literal, a singular query or a value-typed call: what may be compared or
// passed where a ValueType is declared.
bool isValueLike(const Expr &expr)
{
    switch (expr.kind) {
    case Expr::Kind::Literal:
        return true;
    case Expr::Kind::Query:
        return expr.query.isSingular();
    case Expr::Kind::Call:
        return expr.type == ExprType::Value;
    default:
        return false;
    }
}

bool isLowerAlpha(char c)
{
    return c >= 'a' && c <= 'z';
}

} // namespace

// Builds a left-leaning tree: a || b || c becomes Or(Or(a, b), c). Without any operator the
// operand is returned unconverted, so that call can still pass a plain query or literal as an
// argument.
ExprPtr Parser::logicalOr()
{
    const NestingGuard guard(*this);
    ExprPtr left = logicalAnd();
    for (;;) {
        const std::size_t start = cursor_.position();
        cursor_.skipBlanks();
        if (!cursor_.consume("||")) {
            // Gives back the blanks skipped while looking for an operator, leaving the cursor
            // right after the operand.
            cursor_.rewind(start);
            return left;
        }
        cursor_.skipBlanks();
        ExprPtr right = asLogical(logicalAnd());
        // The left side is converted only now, once an operator proves that it is used as a
        // logical value. In later rounds it is already an Or and passes through unchanged.
        left = makeLogical(Expr::Kind::Or, asLogical(std::move(left)), std::move(right));
    }
}

// Sits below logicalOr, so && binds tighter: a || b && c becomes Or(a, And(b, c)).
ExprPtr Parser::logicalAnd()
{
    ExprPtr left = basicExpr();
    for (;;) {
        const std::size_t start = cursor_.position();
        cursor_.skipBlanks();
        if (!cursor_.consume("&&")) {
            cursor_.rewind(start);
            return left;
        }
        cursor_.skipBlanks();
        ExprPtr right = asLogical(basicExpr());
        left = makeLogical(Expr::Kind::And, asLogical(std::move(left)), std::move(right));
    }
}

// A negation, a comparison, or a lone operand whose role the caller decides.
ExprPtr Parser::basicExpr()
{
    // The second character is checked so that a stray "!=" is not taken for a negation; it falls
    // through to primary, which reports the missing operand.
    if (cursor_.peek() == '!' && cursor_.peek(1) != '=')
        return negation();
    ExprPtr left = primary();
    const std::size_t start = cursor_.position();
    cursor_.skipBlanks();
    const std::optional<CompareOp> op = comparisonOperator();
    if (!op) {
        cursor_.rewind(start);
        return left;
    }
    // Check the left side before reading the right, so a query such as @.* is refused as soon as
    // its operator is seen.
    requireComparable(*left);
    cursor_.skipBlanks();
    ExprPtr right = primary();
    requireComparable(*right);
    auto comparison = makeLogical(Expr::Kind::Compare, std::move(left), std::move(right));
    comparison->op = *op;
    return comparison;
}

ExprPtr Parser::negation()
{
    cursor_.expect("!");
    cursor_.skipBlanks();
    return makeLogical(Expr::Kind::Not, asLogical(primary()));
}

std::optional<CompareOp> Parser::comparisonOperator()
{
    // Two-character operators first, so "<=" is not read as "<".
    static constexpr std::array<std::pair<std::string_view, CompareOp>, 6> operators { {
        { "==", CompareOp::Equal },
        { "!=", CompareOp::NotEqual },
        { "<=", CompareOp::LessOrEqual },
        { ">=", CompareOp::GreaterOrEqual },
        { "<", CompareOp::Less },
        { ">", CompareOp::Greater },
    } };
    for (const auto &[token, op] : operators) {
        if (cursor_.consume(token))
            return op;
    }
    return std::nullopt;
}

ExprPtr Parser::primary()
{
    const char c = cursor_.peek();
    if (c == '(')
        return parenthesized();
    if (c == '@' || c == '$')
        return embeddedQuery();
    if (c == '"' || c == '\'') {
        auto literal = makeExpr(Expr::Kind::Literal, ExprType::Value);
        literal->literal = literals::readString(cursor_);
        return literal;
    }
    if (c == '-' || Cursor::isDigit(c)) {
        auto literal = makeExpr(Expr::Kind::Literal, ExprType::Value);
        literal->literal = literals::readNumber(cursor_);
        return literal;
    }
    if (isLowerAlpha(c))
        return literalOrCall();
    cursor_.fail("expected a filter expression");
}

ExprPtr Parser::parenthesized()
{
    const NestingGuard guard(*this);
    cursor_.expect("(");
    cursor_.skipBlanks();
    // The content is made logical at once, so parentheses cannot wrap a comparison operand: in
    // (@.a) == 1 the left side is already a Test, which requireComparable refuses.
    ExprPtr inner = asLogical(logicalOr());
    cursor_.skipBlanks();
    cursor_.expect(")");
    return inner;
}

ExprPtr Parser::embeddedQuery()
{
    // Taking the character consumes the '@' or '$', so the shared query parser starts right after
    // it.
    const bool absolute = cursor_.take() == '$';
    auto expr = makeExpr(Expr::Kind::Query, ExprType::Nodes);
    expr->query = queryAfterIdentifier(absolute);
    return expr;
}

// true, false, null, or a function name directly followed by "(".
ExprPtr Parser::literalOrCall()
{
    std::string name;
    while (isLowerAlpha(cursor_.peek()) || Cursor::isDigit(cursor_.peek()) || cursor_.peek() == '_')
        name += cursor_.take();
    // No blanks are skipped here, so "count (@.*)" is read as the unknown word "count" and not as
    // a call.
    if (cursor_.peek() == '(')
        return call(name);
    auto literal = makeExpr(Expr::Kind::Literal, ExprType::Value);
    Json &value = literal->literal;
    if (name == "true")
        value = true;
    else if (name == "false")
        value = false;
    else if (name != "null")
        cursor_.fail("unknown word '" + name + "'");
    return literal;
}

ExprPtr Parser::call(const std::string &name)
{
    const Function *function = findFunction(name);
    if (!function)
        cursor_.fail("unknown function '" + name + "'");
    const NestingGuard guard(*this);
    cursor_.expect("(");
    cursor_.skipBlanks();
    std::vector<ExprPtr> arguments;
    while (cursor_.peek() != ')') {
        // Checked before the next argument is read, which also keeps the parameter lookup below in
        // range. For count(@.a, 1) it fails at the comma, as count declares one parameter.
        if (arguments.size() == function->parameters.size())
            cursor_.fail("too many arguments for " + name);
        if (!arguments.empty()) {
            cursor_.expect(",");
            cursor_.skipBlanks();
        }
        const ExprType parameter = function->parameters[arguments.size()];
        // logicalOr leaves a lone query or literal unconverted, and asArgument then judges it
        // against the declared type.
        arguments.push_back(asArgument(logicalOr(), parameter));
        cursor_.skipBlanks();
    }
    cursor_.expect(")");
    if (arguments.size() != function->parameters.size())
        cursor_.fail("too few arguments for " + name);
    // The node carries the function's result type, which later decides whether the call may be
    // compared, tested or passed on.
    auto expr = makeExpr(Expr::Kind::Call, function->result, std::move(arguments));
    expr->function = function;
    return expr;
}

// Turns an operand into a logical expression where the grammar allows it: a
// query tests for existence, a nodes-typed call for a non-empty result.
ExprPtr Parser::asLogical(ExprPtr expr)
{
    if (isLogicalForm(expr->kind))
        return expr;
    if (expr->kind == Expr::Kind::Query
        || (expr->kind == Expr::Kind::Call && expr->type == ExprType::Nodes))
        return makeLogical(Expr::Kind::Test, std::move(expr));
    if (expr->kind == Expr::Kind::Call && expr->type == ExprType::Logical)
        return expr;
    // Reached by literals and value-typed calls: length(@.a) alone is refused, while length(@.a) >
    // 2 is a comparison and passes.
    cursor_.fail("a literal or value must be compared");
}

ExprPtr Parser::asArgument(ExprPtr expr, ExprType parameter)
{
    switch (parameter) {
    case ExprType::Value:
        // A query fits a value parameter only when it is singular, so length(@.a) is accepted and
        // length(@.*) is not; count takes both, as it declares a nodes parameter.
        if (!isValueLike(*expr))
            cursor_.fail("argument is not a value");
        return expr;
    case ExprType::Logical:
        return asLogical(std::move(expr));
    case ExprType::Nodes:
        if (expr->kind == Expr::Kind::Query
            || (expr->kind == Expr::Kind::Call && expr->type == ExprType::Nodes))
            return expr;
        cursor_.fail("argument is not a query");
    }
    cursor_.fail("unknown parameter type");
}

void Parser::requireComparable(const Expr &expr)
{
    if (!isValueLike(expr))
        cursor_.fail("only literals, singular queries and value functions compare");
}

} // namespace jsonpath
