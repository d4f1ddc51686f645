#pragma once

class QWidget;

// For the start-up benchmark: when ZENTIL_FIRST_FRAME_REPORT names a file,
// the first drawn frame of window writes the resident memory there (in KiB)
// and ends the application. Otherwise does nothing.
void reportFirstFrameIfAsked(QWidget &window);
