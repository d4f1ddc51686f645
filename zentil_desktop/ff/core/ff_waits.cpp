/*
 * Holds the one set of waits, shared by all callers and changeable through the reference.
 */
#include "ff/core/ff_waits.h"

FFWaits &FFWaits::current()
{
    static FFWaits waits;
    return waits;
}
