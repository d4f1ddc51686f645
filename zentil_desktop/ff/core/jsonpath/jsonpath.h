#pragma once

#include "ff/core/json.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An RFC 9535 JSONPath evaluator over the program's JSON values.
namespace jsonpath {

struct Node; // parsed form, private to the evaluator

// Bounds the work of one evaluation, so a hostile query ends instead of
// hanging the till. Far above what the compliance suite or the till's own
// paths need.
inline constexpr std::size_t defaultVisitLimit = 4'000'000;

// How many nodes one evaluation may visit, and how many it did.
struct Work {
    std::size_t visitLimit = defaultVisitLimit;
    std::size_t visited = 0; // set by the evaluation
};

class Query {
public:
    // Parses a query; absent (with a reason in *error when given) if the text
    // is not a well-formed query under RFC 9535.
    static std::optional<Query> parse(std::string_view text, std::string *error = nullptr);

    // The nodes the query selects from root, in the order RFC 9535 gives
    // (document order for arrays, member order for objects). The pointers
    // point into root and live as long as it does.
    // Empty also when the evaluation exceeds the default work bound.
    std::vector<const Json *> select(const Json &root) const;

    // Like select, but absent (with a reason in *error when given) when the
    // evaluation visits more nodes than work.visitLimit; work.visited tells
    // how many it visited either way.
    std::optional<std::vector<const Json *>> select(
        const Json &root, Work &work, std::string *error = nullptr) const;

private:
    explicit Query(std::shared_ptr<const Node> root);
    std::shared_ptr<const Node> root_;
};

} // namespace jsonpath
