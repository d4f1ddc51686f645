/*
 * Decides from a query's form alone, without any document, whether it can match more than one
 * node.
 */
#include "ff/core/jsonpath/ast.h"

namespace jsonpath {

bool Node::isSingular() const
{
    for (const Segment &segment : segments) {
        if (segment.descendant || segment.selectors.size() != 1)
            return false;
        const Selector::Kind kind = segment.selectors.front().kind;
        if (kind != Selector::Kind::Name && kind != Selector::Kind::Index)
            return false;
    }
    // A query without segments also counts, since it selects just its starting node.
    return true;
}

} // namespace jsonpath
