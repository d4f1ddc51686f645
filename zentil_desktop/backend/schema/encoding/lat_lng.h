/*
 * A latitude and longitude pair in doubles, 0,0 until set, compared exactly.
 */
#pragma once

#include <QString>

struct LatLng {
    double latitude = 0.0;
    double longitude = 0.0;

    bool operator==(const LatLng &) const = default;
    // "LatLng(lat: 1.5, lng: 2)", for diagnostics.
    QString toString() const;
};
