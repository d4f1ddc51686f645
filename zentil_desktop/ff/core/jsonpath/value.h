#pragma once

#include "ff/core/json.h"

#include <optional>
#include <vector>

// The run-time values filter expressions compute.
namespace jsonpath {

using Nodes = std::vector<const Json *>;

// A JSON value or Nothing. It refers to a node of the document or a literal of
// the query where it can, and owns only values computed on the way (lengths).
class Value {
public:
    Value() = default; // Nothing
    static Value of(const Json *ref)
    {
        Value v;
        v.ref_ = ref;
        return v;
    }
    static Value owning(Json json)
    {
        Value v;
        v.owned_ = std::move(json);
        return v;
    }

    bool isNothing() const { return ref_ == nullptr && !owned_; }
    // Only for a value that is not Nothing.
    const Json &get() const { return owned_ ? *owned_ : *ref_; }

private:
    const Json *ref_ = nullptr;
    std::optional<Json> owned_;
};

// One evaluated function argument; which member is meaningful follows from
// the declared parameter type.
struct Argument {
    Value value;
    bool logical = false;
    Nodes nodes;
};

} // namespace jsonpath
