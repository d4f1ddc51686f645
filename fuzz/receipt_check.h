#pragma once

// What any ESC/POS bytes we send must be: printable ASCII, line feeds and our
// own commands only (so no text can reach the printer as a command), and no
// printed line wider than the paper.

#include <QByteArray>

namespace fuzz {

enum class Ending { Any, Cut };

// Aborts when the bytes break a rule; Ending::Cut also asks for the cut at
// their end.
void checkPrinterBytes(const QByteArray &bytes, int columns, Ending ending);

// The same through the preview decoder: no line past the paper, none wrapped.
void checkPreview(const QByteArray &bytes, int columns);

} // namespace fuzz
