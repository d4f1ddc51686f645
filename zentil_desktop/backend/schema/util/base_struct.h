#pragma once

#include "ff/core/json.h"

#include <stdexcept>

// A back-office JSON value of the wrong type for a record field. It fails the
// whole read; the action that read the reply ends there.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The common base of every record: the stored form is the JSON text of the
// record's serialisable map (a JSON object of texts).
class BaseStruct {
public:
    virtual ~BaseStruct() = default;
    virtual Json toSerializableMap() const = 0;
    QString serialize() const { return toQString(toSerializableMap().dump()); }

protected:
    BaseStruct() = default;
    BaseStruct(const BaseStruct &) = default;
    BaseStruct &operator=(const BaseStruct &) = default;
    BaseStruct(BaseStruct &&) = default;
    BaseStruct &operator=(BaseStruct &&) = default;
};
