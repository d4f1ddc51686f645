#pragma once

// The catalogue from the back office into the state store: what the item
// picker does each time it opens, and the POS screen once as it opens so that
// a new till can scan before anyone has opened the picker.

#include "actions/load_outcome.h"
#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/items_struct.h"

#include <QCoro/QCoroTask>
#include <QFuture>

class FFAppState;

// The records of a catalogue reply, read on a pool thread: a large shop's
// catalogue takes longer to read than a frame lasts. None when the body has
// no "data". The body goes with it.
QFuture<std::optional<ReadRecords<ItemsStruct>>> itemsFromBodyInBackground(
    std::optional<Json> body);

struct CatalogueLoad {
    // The items reply; its body has gone to the reader.
    ApiCallResponse response;
    // True when itemLists was replaced by this reply's readable items.
    bool stored = false;
    LoadOutcome outcome { LoadedData::Catalogue };
};

// Requests every item and replaces itemLists with the readable ones. A failed
// request, a reply without "data" or one with no readable item keeps the
// catalogue there is: emptying it would leave the scanner nothing to find
// until the next good load. The
// result reaches the store even when whoever asked for it has gone meanwhile.
QCoro::Task<CatalogueLoad> loadCatalogue(FFAppState &state, QString token);
