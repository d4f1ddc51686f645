/*
 * Formats a place in a single arg() call, so a %2 inside a name is left alone.
 */
#include "backend/schema/encoding/place.h"

QString FFPlace::toString() const
{
    return QStringLiteral("FFPlace(\n  latLng: %1,\n  name: %2,\n  address: %3,\n  city: %4,\n"
                          "  state: %5,\n  country: %6,\n  zipCode: %7,\n)")
        .arg(latLng.toString(), name, address, city, state, country, zipCode);
}
