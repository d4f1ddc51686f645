/*
 * Picks fields out of an IEEE 1284 device id and builds a readable printer name from them.
 * ieee1284Field walks the "key:value;" pairs and ieee1284PrinterName calls it for maker, model and
 * serial. Parsing works on views into the caller's text, and only results are copied into strings.
 */
#include "printing/connection/ieee1284_id.h"

#include <algorithm>
#include <cctype>

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Ignores case, so "mfg" matches "MFG".
bool sameKey(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x))
            == std::toupper(static_cast<unsigned char>(y));
    });
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && sameKey(text.substr(0, prefix.size()), prefix);
}

} // namespace

// The order of the fields in the id decides, not the order of the keys: the first field matching
// any key wins, even if its value is empty.
std::string ieee1284Field(std::string_view deviceId, std::initializer_list<std::string_view> keys)
{
    while (!deviceId.empty()) {
        const auto end = std::min(deviceId.find(';'), deviceId.size());
        const std::string_view pair = deviceId.substr(0, end);
        // The last field may lack its semicolon: for "MFG:EPSON" end is 9, and removing 10
        // characters would overrun the view.
        deviceId.remove_prefix(std::min(end + 1, deviceId.size()));
        const auto colon = pair.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(pair.substr(0, colon));
        for (std::string_view wanted : keys) {
            if (sameKey(key, wanted))
                return std::string(trimmed(pair.substr(colon + 1)));
        }
    }
    return {};
}

// A serial alone gives no name, since it tells nobody which printer is meant. The space after the
// maker in the prefix test keeps a longer word that merely begins with the maker's name from
// counting as a repeat.
std::string ieee1284PrinterName(std::string_view deviceId)
{
    const std::string maker = ieee1284Field(deviceId, { "MFG", "MANUFACTURER" });
    const std::string model = ieee1284Field(deviceId, { "MDL", "MODEL" });
    const std::string serial = ieee1284Field(deviceId, { "SN", "SERN", "SERIALNUMBER" });
    std::string name = maker;
    // Some makers repeat their name in the model ("MDL:EPSON TM-T20").
    if (maker.empty() || startsWith(model, maker + " "))
        name = model;
    else if (!model.empty())
        name += " " + model;
    if (!name.empty() && !serial.empty())
        name += " " + serial;
    return name;
}
