/*
 * Selects nodes from a JSON document by passing a list of node pointers through a query's
 * segments, each segment reading the list the previous one built. Segments apply their selectors
 * to each input node, and filter selectors hand every child to test, which can start nested
 * queries through run, singular or absoluteResult. Nested queries add to the same visit counter as
 * the outer one, so a single limit bounds the whole evaluation. Results point into the document,
 * which has to stay alive and unchanged while they are in use.
 */
#include "ff/core/jsonpath/evaluator.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace jsonpath {

WorkLimitExceeded::WorkLimitExceeded(std::size_t limit)
    : std::runtime_error("query visits more than " + std::to_string(limit) + " nodes")
{
}

namespace {

const Json *member(const Json &node, const std::string &name)
{
    if (!node.is_object())
        return nullptr;
    const auto found = node.find(name);
    return found == node.cend() ? nullptr : &*found;
}

const Json *element(const Json &node, std::int64_t index)
{
    if (!node.is_array())
        return nullptr;
    const auto size = static_cast<std::int64_t>(node.size());
    // Negative indexes count from the end: with three elements, -1 becomes 2, while -4 becomes -1
    // and is rejected below.
    const std::int64_t position = index < 0 ? index + size : index;
    if (position < 0 || position >= size)
        return nullptr;
    return &node[static_cast<std::size_t>(position)];
}

void appendChildren(const Json &node, Nodes &out)
{
    if (!node.is_structured())
        return;
    out.reserve(out.size() + node.size());
    for (const Json &child : node)
        out.push_back(&child);
}

void appendSlice(const Slice &slice, const Json &node, Nodes &out)
{
    // A zero step selects nothing; without this check it would reach the backward loop, whose
    // index would never move.
    if (!node.is_array() || slice.step == 0)
        return;
    const auto length = static_cast<std::int64_t>(node.size());
    const auto normalize = [length](std::int64_t i) { return i >= 0 ? i : length + i; };
    const std::int64_t step = slice.step;
    if (step > 0) {
        const std::int64_t lower
            = std::clamp(normalize(slice.start.value_or(0)), std::int64_t { 0 }, length);
        const std::int64_t upper
            = std::clamp(normalize(slice.end.value_or(length)), std::int64_t { 0 }, length);
        // The element count is rounded up: bounds 1 and 6 with step 2 give (5 + 1) / 2 = 3, for
        // indexes 1, 3 and 5.
        if (upper > lower)
            out.reserve(out.size() + static_cast<std::size_t>((upper - lower + step - 1) / step));
        for (std::int64_t i = lower; i < upper; i += step)
            out.push_back(&node[static_cast<std::size_t>(i)]);
        return;
    }
    // A negative step walks from upper down to, but not including, lower, so -1 is the bound that
    // lets index 0 be selected. With five elements, step -2 and no bounds, upper is 4 and lower is
    // -6 clamped to -1, giving 4, 2, 0. The default end skips normalize, because there -1 would
    // mean the last element. On an empty array both bounds become -1 and the loop does not run.
    const std::int64_t upper = std::clamp(
        slice.start ? normalize(*slice.start) : length - 1, std::int64_t { -1 }, length - 1);
    const std::int64_t lower = std::clamp(
        slice.end ? normalize(*slice.end) : -length - 1, std::int64_t { -1 }, length - 1);
    for (std::int64_t i = upper; lower < i; i += step)
        out.push_back(&node[static_cast<std::size_t>(i)]);
}

// Visits start and then every node below it, depth first in document order.
// An explicit stack keeps deeply nested documents from exhausting the call stack.
template <typename Visit> void forEachDescendant(const Json &start, Visit &&visit)
{
    struct Frame {
        Json::const_iterator next;
        Json::const_iterator end;
    };
    visit(start);
    std::vector<Frame> stack;
    if (start.is_structured())
        stack.push_back({ start.cbegin(), start.cend() });
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.end) {
            stack.pop_back();
            continue;
        }
        const Json &child = *top.next;
        // Advance before the push below: push_back may reallocate the stack and leave top
        // dangling. The child reference is unaffected, as it points into the document.
        ++top.next;
        visit(child);
        if (child.is_structured())
            stack.push_back({ child.cbegin(), child.cend() });
    }
}

} // namespace

// Duplicates are kept: a node picked by two selectors appears twice in the result and is processed
// twice by the next segment.
Nodes Evaluator::run(const Node &query, const Json &current) const
{
    Nodes nodes { query.absolute ? &root_ : &current };
    for (const Segment &segment : query.segments) {
        Nodes next;
        for (const Json *node : nodes)
            applySegment(segment, *node, next);
        nodes = std::move(next);
        if (nodes.empty())
            break;
    }
    return nodes;
}

void Evaluator::applySegment(const Segment &segment, const Json &node, Nodes &out) const
{
    // A child segment costs one visit per input node, however many selectors it has.
    if (!segment.descendant) {
        countVisits();
        for (const Selector &selector : segment.selectors)
            applySelector(selector, node, out);
        return;
    }
    // The selectors run on the node itself as well as on everything below it, and all of them
    // finish with one node before the walk moves to the next.
    forEachDescendant(node, [&](const Json &descendant) {
        countVisits();
        for (const Selector &selector : segment.selectors)
            applySelector(selector, descendant, out);
    });
}

void Evaluator::applySelector(const Selector &selector, const Json &node, Nodes &out) const
{
    switch (selector.kind) {
    case Selector::Kind::Name:
        if (const Json *found = member(node, selector.name))
            out.push_back(found);
        return;
    case Selector::Kind::Index:
        if (const Json *found = element(node, selector.index))
            out.push_back(found);
        return;
    case Selector::Kind::Wildcard:
        appendChildren(node, out);
        return;
    case Selector::Kind::Slice:
        appendSlice(selector.slice, node, out);
        return;
    case Selector::Kind::Filter:
        applyFilter(*selector.filter, node, out);
        return;
    }
}

void Evaluator::applyFilter(const Expr &filter, const Json &node, Nodes &out) const
{
    if (!node.is_structured())
        return;
    // The filter sees each child as the current node, not the container. The visit is counted
    // before the test, so children that fail the filter also use up the limit.
    for (const Json &child : node) {
        countVisits();
        if (test(filter, child))
            out.push_back(&child);
    }
}

// Walks a singular query without building node lists: filters call this once
// per candidate node, so it is the hot path of most filters.
const Json *Evaluator::singular(const Node &query, const Json &current) const
{
    const Json *node = query.absolute ? &root_ : &current;
    for (const Segment &segment : query.segments) {
        countVisits();
        // Relies on the query being singular, with one name or index selector per segment: further
        // selectors would be ignored, and any other kind would be treated as an index.
        const Selector &selector = segment.selectors.front();
        node = selector.kind == Selector::Kind::Name ? member(*node, selector.name)
                                                     : element(*node, selector.index);
        if (!node)
            return nullptr;
    }
    return node;
}

const Nodes &Evaluator::absoluteResult(const Node &query) const
{
    // Entries are keyed by the query's address, so the parsed query must outlive this evaluator.
    if (const auto found = absoluteResults_.find(&query); found != absoluteResults_.end())
        return found->second;
    // Run before touching the map, since filters inside this query may add entries of their own,
    // and a run that throws then leaves nothing behind. References returned earlier stay valid
    // because unordered_map does not move its elements when it grows.
    Nodes result = run(query, root_);
    return absoluteResults_.emplace(&query, std::move(result)).first->second;
}

void Evaluator::countVisits(std::size_t count) const
{
    visited_ += count;
    // Reaching the limit exactly is allowed: with a limit of 3, the fourth visit throws.
    if (visited_ > visitLimit_)
        throw WorkLimitExceeded(visitLimit_);
}

} // namespace jsonpath
