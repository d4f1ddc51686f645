#pragma once

class QWidget;

// For the start-up benchmark: when ZENTIL_FIRST_FRAME_REPORT names a file,
// the first drawn frame of window writes the resident memory there (in KiB)
// and ends the application. With ZENTIL_REPORT_WHEN=catalogue it waits on
// (without asking for it) until the stored catalogue has been read, and
// writes the resident and the peak resident memory. Otherwise does nothing.
void reportFirstFrameIfAsked(QWidget &window);
