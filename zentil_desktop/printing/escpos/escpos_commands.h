#pragma once

// The ESC/POS bytes the generator writes and the preview reads back. Shared so
// the two cannot drift apart.
namespace escpos {

inline constexpr char LF = 0x0A;
inline constexpr char ESC = 0x1B;
inline constexpr char GS = 0x1D;

inline constexpr char Initialise = '@'; // ESC @
inline constexpr char CodeTable = 't'; // ESC t n; 0 is PC437
inline constexpr char Justify = 'a'; // ESC a n; 0 left, 1 centre, 2 right
inline constexpr char Emphasis = 'E'; // ESC E n; bit 0 turns bold on
inline constexpr char CutPaper = 'V'; // GS V m; 0 is a full cut

inline constexpr char CodeTablePc437 = 0;

} // namespace escpos
