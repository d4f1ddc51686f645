#pragma once

#include <QByteArray>
#include <QString>

// What a receipt printer in code page PC437 can show of a text, as printable
// ASCII, one byte per character so the column arithmetic holds:
// - accents are dropped (compatibility decomposition without the combining
//   marks): "José Müller" prints "Jose Muller", "Ｔ" prints "T";
// - a few letters and signs are spelled out: ß ss, æ ae, ø o, curly quotes
//   straight, dashes "-", "…" "...", no-break spaces " ", € "EUR";
// - any other character (emoji, CJK, ...) prints one '?' per character as a
//   reader sees it, so a flag or a family emoji is one '?';
// - control characters (C0 with ESC, GS, CR and LF, DEL, C1) and invisible
//   format characters are dropped, so no text can carry a printer command;
//   a tab prints as one blank.
QByteArray printerText(const QString &text);
