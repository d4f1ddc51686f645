/*
 * Lists the queues of a CUPS server and prints raw bytes on one of them. connect() opens the
 * server, checks the queue and only then stores its name; send() requires that name, submits a job
 * and follows it. The connection and the queue name are shared by all methods, and disconnect()
 * clears both. listPrinters() uses the same connection and closes it, so a connect() is needed
 * after it before the next send().
 */
#include "printing/connection/cups_connection.h"

#include "printing/connection/cups_job.h"
#include "printing/connection/sigpipe_guard.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

struct ServerAddress {
    std::string host; // a name, an address or a socket path
    int port = 0;
};

// "host", "host:port", "[v6]:port" or "/path/to/cups.sock".
ServerAddress parseServer(const std::string &server)
{
    if (server.empty())
        return { cupsServer(), ippPort() };
    const auto colon = server.rfind(':');
    // The last colon marks a port only if text follows it and no "]" does. "print:8631" gives
    // "print" and 8631, while "[::1]" is taken whole with the default port. A path may contain
    // colons, as its leading "/" rules a port out. A v6 address needs its brackets, or its last
    // group would be read as the port.
    const bool hasPort = server.front() != '/' && colon != std::string::npos
        && server.find(']', colon) == std::string::npos && colon + 1 < server.size();
    if (!hasPort)
        return { server, ippPort() };
    return { server.substr(0, colon), std::atoi(server.c_str() + colon + 1) };
}

// CUPS keeps just the latest error of the thread, so call this before another CUPS request
// replaces it.
std::string lastCupsError()
{
    return cupsLastErrorString() ? cupsLastErrorString() : "unknown error";
}

std::string describeDest(const cups_dest_t &dest)
{
    // The first of the two with any text wins; a queue with neither gets an empty description.
    for (const char *name : { "printer-info", "printer-make-and-model" }) {
        const char *value = cupsGetOption(name, dest.num_options, dest.options);
        if (value && *value)
            return value;
    }
    return {};
}

// Why cupsCreateJob refused, in our kinds.
PrintOutcome refused(const std::string &queue)
{
    const std::string detail = "CUPS refused a job for queue \"" + queue + "\": " + lastCupsError();
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return PrintOutcome::failed(PrintFailure::PrinterNotReady, detail);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return PrintOutcome::failed(PrintFailure::NoSuchPrinter, detail);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return PrintOutcome::failed(PrintFailure::AccessDenied, detail);
    default:
        return PrintOutcome::failed(PrintFailure::SendFailed, detail);
    }
}

} // namespace

CupsConnection::CupsConnection(CupsSettings settings)
    : settings_(std::move(settings))
{
}

CupsConnection::~CupsConnection()
{
    disconnect();
}

PrintOutcome CupsConnection::openServer()
{
    const ServerAddress address = parseServer(settings_.server);
    // One limit serves twice: in milliseconds for connecting, and in seconds for later answers, so
    // 1500 becomes 1.5.
    const int limitMs = static_cast<int>(settings_.answerLimit.count());
    http_ = httpConnect2(address.host.c_str(), address.port, nullptr, AF_UNSPEC,
        HTTP_ENCRYPTION_IF_REQUESTED, 1, limitMs, nullptr);
    if (!http_) {
        // A socket path has no port to show.
        const std::string where = address.host.front() == '/'
            ? address.host
            : address.host + ":" + std::to_string(address.port);
        return PrintOutcome::failed(PrintFailure::ServiceNotRunning,
            "CUPS does not answer at " + where + ": " + std::strerror(errno));
    }
    // A cupsd that takes the connection but never answers must not hang us.
    httpSetTimeout(http_, limitMs / 1000.0, nullptr, nullptr);
    return PrintOutcome::success();
}

PrinterListing CupsConnection::listPrinters()
{
    disconnect();
    if (PrintOutcome opened = openServer(); !opened.ok())
        return PrinterListing::failed(opened.detail);
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http_, &dests);
    // Taken right after the request it belongs to, because it is judged only once the connection
    // is closed.
    const ipp_status_t status = cupsLastError();
    std::vector<PrinterInfo> printers;
    for (int i = 0; i < count; ++i) {
        if (!dests[i].instance) // lpoptions instances share their queue's name
            printers.push_back({ dests[i].name, describeDest(dests[i]) });
    }
    // Frees the names and options too, so the loop above must be done with them.
    cupsFreeDests(count, dests);
    disconnect();
    // No queue at all is an answer too ("not found"); anything else is not.
    if (count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE
        && status != IPP_STATUS_ERROR_NOT_FOUND)
        return PrinterListing::failed("CUPS could not list its queues: " + lastCupsError());
    return PrinterListing::found(std::move(printers));
}

PrintOutcome CupsConnection::connect(const std::string &name)
{
    // Runs before any check, so a connect() that fails, even for an empty name, leaves no earlier
    // queue in use.
    disconnect();
    if (name.empty())
        return PrintOutcome::failed(PrintFailure::NoPrinterChosen, "no printer name given");
    if (PrintOutcome opened = openServer(); !opened.ok())
        return opened;
    if (PrintOutcome ready = checkReady(name); !ready.ok()) {
        disconnect();
        return ready;
    }
    // Set last, because a non-empty queue_ is what send() takes as being connected.
    queue_ = name;
    return PrintOutcome::success();
}

PrintOutcome CupsConnection::checkReady(const std::string &name)
{
    const CupsQueueState state = readQueueState(http_, name);
    if (state.found)
        return readiness(state, name);
    // This still refers to the request made by readQueueState(), so no other CUPS call may come
    // between. Only a plain "not found" means a missing queue; a timeout, for one, is reported as
    // the service failing.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return PrintOutcome::failed(
            PrintFailure::NoSuchPrinter, "CUPS has no queue \"" + name + "\"");
    return PrintOutcome::failed(PrintFailure::ServiceNotRunning,
        "CUPS did not tell the state of queue \"" + name + "\": " + lastCupsError());
}

PrintOutcome CupsConnection::send(std::string_view bytes)
{
    if (queue_.empty())
        return PrintOutcome::failed(PrintFailure::SendFailed, "not connected to a CUPS queue");
    SigpipeGuard guard; // a cupsd that goes away mid-write must not kill us
    int job = 0;
    if (PrintOutcome submitted = submit(bytes, job); !submitted.ok()) {
        // submit() stores the job number before the steps that can fail afterwards, so a job that
        // was created but not fully sent is cancelled instead of staying in the queue. A refused
        // job has no positive number and nothing to cancel. The error text is already in
        // `submitted`, so the cancel cannot change what is reported.
        if (job > 0)
            cupsCancelJob2(http_, queue_.c_str(), job, 0);
        return submitted;
    }
    // The deadline is made here, after the bytes are handed over, so the time spent sending does
    // not count against it.
    return followJob(http_, queue_, job, Deadline(settings_.completionLimit));
}

// A raw job: the bytes reach the printer as they are.
PrintOutcome CupsConnection::submit(std::string_view bytes, int &job)
{
    job = createJob(http_, queue_, "Nota");
    if (job <= 0)
        return refused(queue_);
    const auto sendFailed = [this](const char *step) {
        return PrintOutcome::failed(PrintFailure::SendFailed,
            std::string(step) + " failed for queue \"" + queue_ + "\": " + lastCupsError());
    };
    // Start, write and finish form one request and must run in this order on the same connection.
    // HTTP_STATUS_CONTINUE means the server is ready for more data. The final 1 marks this as the
    // job's last document, so CUPS does not wait for another.
    if (cupsStartDocument(http_, queue_.c_str(), job, "nota", CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE)
        return sendFailed("starting the document");
    if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return sendFailed("writing the document");
    // Finishing gives an IPP status instead. Values up to this one are kinds of success, so a job
    // accepted with some attributes ignored still counts as sent.
    if (cupsFinishDocument(http_, queue_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return sendFailed("finishing the document");
    return PrintOutcome::success();
}

// May be called in any state and more than once: clearing the pointer keeps httpClose() from
// running twice on one connection.
void CupsConnection::disconnect()
{
    if (http_)
        httpClose(http_);
    http_ = nullptr;
    queue_.clear();
}
