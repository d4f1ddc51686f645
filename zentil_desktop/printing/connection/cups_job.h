#pragma once

// Following a CUPS job after it was sent, and what the queue says about
// itself: the parts of the CUPS connection that speak IPP directly.

#include "printing/connection/printer_connection.h"

#include <string>

struct _http_s;

// Where the queue stands right now, as cupsd reports it.
struct CupsQueueState {
    bool found = false;
    bool stopped = false;
    bool acceptingJobs = true;
    bool offline = false; // the backend reports the device gone or not answering
    std::string reasons; // printer-state-reasons, comma separated
    std::string message; // printer-state-message
};

CupsQueueState readQueueState(_http_s *http, const std::string &queue);

// Ready for a job, or why not. An "offline" left behind by an earlier job
// does not count: only a job can find out whether the printer is back.
PrintOutcome readiness(const CupsQueueState &state, const std::string &queue);

// Creates a job on the queue, to be filled with cupsStartDocument; 0 when
// cupsd refused (cupsLastError() says why). Our own request rather than
// cupsCreateJob, which looks the queue up again through the server the
// thread's defaults name, not necessarily the one `http` is connected to.
int createJob(_http_s *http, const std::string &queue, const char *title);

// Waits until the job is completed; cancels it when the deadline passes or
// when it stops on its own, and says why.
PrintOutcome followJob(_http_s *http, const std::string &queue, int job, const Deadline &deadline);
