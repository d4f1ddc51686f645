#pragma once

#include "backend/schema/util/record.h"

#include <functional>
#include <vector>

// The builder applied to each object element of a JSON list; other elements
// are skipped. Absent when the value is not a list.
template <typename T>
std::optional<std::vector<T>> getStructList(
    const Json &value, const std::function<T(const Json &)> &builder)
{
    if (!value.is_array())
        return std::nullopt;
    std::vector<T> list;
    for (const Json &element : value) {
        if (element.is_object())
            list.push_back(builder(element));
    }
    return list;
}

// A nested record from its stored form: an object is built directly, a text
// is decoded as a stored record first; anything else is absent.
template <Record R> std::optional<R> deserializeStructParam(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_object())
        return R::fromSerializableMap(*value);
    if (value->is_string())
        return record::FieldCodec<R>::restore(jsonText(value));
    return std::nullopt;
}
