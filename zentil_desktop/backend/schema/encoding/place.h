#pragma once

#include "backend/schema/encoding/lat_lng.h"

struct FFPlace {
    LatLng latLng;
    QString name;
    QString address;
    QString city;
    QString state;
    QString country;
    QString zipCode;

    bool operator==(const FFPlace &) const = default;
    // "FFPlace(" and each field on its own line, for diagnostics.
    QString toString() const;
};
