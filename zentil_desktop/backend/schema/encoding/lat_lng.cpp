/*
 * Formats a coordinate pair as one line of text, latitude first.
 */
#include "backend/schema/encoding/lat_lng.h"

QString LatLng::toString() const
{
    return QStringLiteral("LatLng(lat: %1, lng: %2)").arg(latitude).arg(longitude);
}
