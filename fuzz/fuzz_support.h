#pragma once

// What every fuzz target shares: a broken invariant aborts with its reason
// (libFuzzer keeps the input that did it), and inputs read as texts.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// Aborts with `what` on standard error when the condition is false.
void require(bool condition, const char *what);

// Qt's warnings (undecodable stored values, for one) are expected here by
// the thousand: they are dropped, a fatal message still aborts.
void silenceQtMessages();

std::string_view bytes(const std::uint8_t *data, std::size_t size);
QString utf8Text(const std::uint8_t *data, std::size_t size);
// The input as UTF-16 code units, lone surrogates and all; an odd last byte is dropped.
QString utf16Text(const std::uint8_t *data, std::size_t size);

// The input up to its first NUL byte, and what follows that NUL (empty and
// absent when there is none).
struct Split {
    std::string_view head;
    std::string_view tail;
    bool hasTail = false;
};
Split splitAtNul(const std::uint8_t *data, std::size_t size);

} // namespace fuzz
