#pragma once

#include "ff/core/json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An RFC 9535 JSONPath evaluator over the program's JSON values.
namespace jsonpath {

struct Node; // parsed form, private to the evaluator

class Query {
public:
    // Parses a query; absent (with a reason in *error when given) if the text
    // is not a well-formed query under RFC 9535.
    static std::optional<Query> parse(std::string_view text, std::string *error = nullptr);

    // The nodes the query selects from root, in the order RFC 9535 gives
    // (document order for arrays, member order for objects). The pointers
    // point into root and live as long as it does.
    std::vector<const Json *> select(const Json &root) const;

private:
    explicit Query(std::shared_ptr<const Node> root);
    std::shared_ptr<const Node> root_;
};

} // namespace jsonpath
