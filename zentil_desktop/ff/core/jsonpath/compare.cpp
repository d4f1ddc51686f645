/*
 * Compares two filter values for the six operators. compare() builds them all from isLess and
 * isEqual, which deal with Nothing first and then look at the JSON inside. Equality recurses
 * through jsonEqual into arrays and objects, and both equality and order share compareNumbers, so
 * they agree on numbers.
 */
#include "ff/core/jsonpath/compare.h"

#include <cstdint>

namespace jsonpath {

namespace {

// -1, 0 or 1 as left is below, equal to or above right, for two numbers.
int compareNumbers(const Json &left, const Json &right)
{
    const auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    // With a float on either side both are compared as doubles, so 1 equals 1.0.
    if (left.is_number_float() || right.is_number_float())
        return order(left.get<double>(), right.get<double>());
    const bool leftUnsigned = left.is_number_unsigned();
    const bool rightUnsigned = right.is_number_unsigned();
    if (leftUnsigned && rightUnsigned)
        return order(left.get<std::uint64_t>(), right.get<std::uint64_t>());
    if (!leftUnsigned && !rightUnsigned)
        return order(left.get<std::int64_t>(), right.get<std::int64_t>());
    // One is unsigned: a negative signed value is below it, the rest compare unsigned.
    const std::int64_t signedSide
        = leftUnsigned ? right.get<std::int64_t>() : left.get<std::int64_t>();
    // For 5 against -1 the left is unsigned and so the greater, giving 1. Without this check, -1
    // read as unsigned would become a huge number.
    if (signedSide < 0)
        return leftUnsigned ? 1 : -1;
    return order(left.get<std::uint64_t>(), right.get<std::uint64_t>());
}

bool arraysEqual(const Json &left, const Json &right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!jsonEqual(left[i], right[i]))
            return false;
    }
    return true;
}

// Members are looked up by key, so their order does not matter. With equal sizes and unique keys,
// finding each left member on the right is enough.
bool objectsEqual(const Json &left, const Json &right)
{
    if (left.size() != right.size())
        return false;
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        const auto other = right.find(it.key());
        if (other == right.cend() || !jsonEqual(it.value(), *other))
            return false;
    }
    return true;
}

bool isLess(const Value &left, const Value &right)
{
    if (left.isNothing() || right.isNothing())
        return false;
    const Json &a = left.get();
    const Json &b = right.get();
    if (a.is_number() && b.is_number())
        return compareNumbers(a, b) < 0;
    if (a.is_string() && b.is_string()) // byte order of UTF-8 is code point order
        return a.get_ref<const std::string &>() < b.get_ref<const std::string &>();
    // Mixed or unordered types are never less, so 5 < "6" is false, and so is "6" < 5.
    return false;
}

bool isEqual(const Value &left, const Value &right)
{
    // Nothing is not JSON null: the two are unequal, and two Nothings are equal.
    if (left.isNothing() || right.isNothing())
        return left.isNothing() && right.isNothing();
    return jsonEqual(left.get(), right.get());
}

} // namespace

bool jsonEqual(const Json &left, const Json &right)
{
    // Numbers come before the type check because signed, unsigned and float are separate JSON
    // types, and 1 and 1.0 would otherwise differ.
    if (left.is_number() && right.is_number())
        return compareNumbers(left, right) == 0;
    if (left.type() != right.type())
        return false;
    if (left.is_array())
        return arraysEqual(left, right);
    if (left.is_object())
        return objectsEqual(left, right);
    return left == right;
}

bool compare(CompareOp op, const Value &left, const Value &right)
{
    switch (op) {
    case CompareOp::Equal:
        return isEqual(left, right);
    case CompareOp::NotEqual:
        return !isEqual(left, right);
    case CompareOp::Less:
        return isLess(left, right);
    case CompareOp::LessOrEqual:
        // Equality counts even for values without an order, so true <= true holds although true <
        // true does not.
        return isLess(left, right) || isEqual(left, right);
    case CompareOp::Greater:
        // The operands are swapped rather than the result of "less or equal" negated, since
        // negation would make 1 > "a" true.
        return isLess(right, left);
    case CompareOp::GreaterOrEqual:
        return isLess(right, left) || isEqual(left, right);
    }
    return false;
}

} // namespace jsonpath
