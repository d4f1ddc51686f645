#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The name a person recognises for a printer from its IEEE 1284 device id
// ("MFG:EPSON;MDL:TM-T20II;SN:X5E1234;..."): "EPSON TM-T20II X5E1234".
// The serial tells two printers of one model apart. Empty when the id names
// neither maker nor model.
std::string ieee1284PrinterName(std::string_view deviceId);

// One field of the id by any of its usual keys ("MFG", "MANUFACTURER"), trimmed.
std::string ieee1284Field(std::string_view deviceId, std::initializer_list<std::string_view> keys);
