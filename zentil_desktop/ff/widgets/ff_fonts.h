#pragma once

// Loads the fonts compiled into the application ("Maven Pro", "Readex Pro",
// "Font Awesome 6 Free") into the font database. Safe to call more than once;
// a font that fails to load is logged and the screens fall back to another.
void registerAppFonts();
