/*
 * Talks IPP to cupsd over a connection the caller passes in: reads a queue's state, creates a job
 * on it and polls that job until it ends or a deadline passes. readQueueState fills a
 * CupsQueueState that readiness turns into a verdict before a job is made, and that followJob
 * reads again when time runs out, to explain what held the job up. createJob yields the job id
 * that followJob takes, and the document has to be sent between the two. Nothing is kept between
 * calls, so queue name and job id travel as arguments.
 */
#include "printing/connection/cups_job.h"

#include <cups/cups.h>

#include <algorithm>
#include <thread>

namespace {

// An option cupsd did not report reads as an empty string, so callers compare without a null
// check. The returned copy stays valid after the destination is freed.
std::string option(const cups_dest_t *dest, const char *name)
{
    const char *value = cupsGetOption(name, dest->num_options, dest->options);
    return value ? value : "";
}

// Searches for substrings because the reasons are one comma-separated text and keywords may carry
// a suffix: "media-low,offline-report" matches through "offline".
bool reasonsSayOffline(const std::string &reasons)
{
    return reasons.find("offline") != std::string::npos
        || reasons.find("connecting-to-device") != std::string::npos;
}

std::string printerUri(const std::string &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
        "/printers/%s", queue.c_str());
    return uri;
}

// IPP job states start at 3 (pending), so 0 cannot be mistaken for a real one.
struct JobState {
    int state = 0; // 0: cupsd did not say
    std::string reasons;
    std::string message;
};

// Values "a" and "b" give "a,b"; an attribute the response lacks gives an empty string.
std::string joinedValues(ipp_attribute_t *attribute)
{
    std::string text;
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        if (i > 0)
            text += ',';
        if (const char *value = ippGetString(attribute, i, nullptr))
            text += value;
    }
    return text;
}

// A request that gets no response returns state 0, which followJob takes as "not ended yet": it
// asks again until its deadline instead of failing the print.
JobState readJobState(http_t *http, const std::string &queue, int job)
{
    static const char *const wanted[]
        = { "job-state", "job-state-reasons", "job-printer-state-message" };
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        std::size(wanted), nullptr, wanted);
    // cupsDoRequest frees the request whether or not it succeeds, so only the response has to be
    // deleted here.
    ipp_t *response = cupsDoRequest(http, request, "/");
    JobState state;
    if (!response)
        return state;
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        state.state = ippGetInteger(a, 0);
    state.reasons = joinedValues(ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD));
    state.message
        = joinedValues(ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT));
    ippDelete(response);
    return state;
}

// Leaves out the parts that are empty: `queue "bar" is stopped` with reasons "paused" and no
// message gives `queue "bar" is stopped (reasons: paused)`.
std::string describe(
    const std::string &what, const std::string &reasons, const std::string &message)
{
    std::string text = what;
    if (!reasons.empty())
        text += " (reasons: " + reasons + ")";
    if (!message.empty())
        text += " \"" + message + "\"";
    return text;
}

// Expects a job that was cancelled or aborted; a state other than cancelled would be worded as
// aborted.
PrintOutcome endedBadly(const std::string &queue, int job, const JobState &state)
{
    const char *how = state.state == IPP_JSTATE_CANCELED ? "cancelled" : "aborted";
    return PrintOutcome::failed(PrintFailure::SendFailed,
        describe("job " + std::to_string(job) + " on queue \"" + queue + "\" was " + how,
            state.reasons, state.message));
}

// The job is cancelled by now; say what kept it.
PrintOutcome timedOut(
    const std::string &queue, int job, const CupsQueueState &queueState, const JobState &jobState)
{
    const std::string what = "job " + std::to_string(job) + " on queue \"" + queue
        + "\" was not completed in time and was cancelled";
    // The job's own message is closer to the cause, so the queue's is used only when the job has
    // none.
    const std::string message = jobState.message.empty() ? queueState.message : jobState.message;
    // Offline is tested before stopped because a queue can be both, and the unplugged printer is
    // the more useful thing to report.
    if (queueState.offline)
        return PrintOutcome::failed(PrintFailure::PrinterOffline,
            describe(what + ": the printer is offline or unplugged", queueState.reasons, message));
    if (queueState.stopped)
        return PrintOutcome::failed(PrintFailure::PrinterNotReady,
            describe(what + ": the queue stopped", queueState.reasons, message));
    return PrintOutcome::failed(
        PrintFailure::NotCompletedInTime, describe(what, jobState.reasons, message));
}

} // namespace

// When cupsd yields no such queue, found stays false and the other fields keep their defaults,
// which readiness would accept as ready. Callers therefore have to look at found first.
CupsQueueState readQueueState(http_t *http, const std::string &queue)
{
    CupsQueueState state;
    cups_dest_t *dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
    if (!dest)
        return state;
    state.found = true;
    // Option values are text, so the enum is compared as its decimal string: a stopped printer is
    // state "5".
    state.stopped = option(dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED);
    // Only an explicit "false" closes the queue; a missing option counts as accepting.
    state.acceptingJobs = option(dest, "printer-is-accepting-jobs") != "false";
    state.reasons = option(dest, "printer-state-reasons");
    state.message = option(dest, "printer-state-message");
    state.offline = reasonsSayOffline(state.reasons);
    cupsFreeDests(1, dest);
    return state;
}

PrintOutcome readiness(const CupsQueueState &state, const std::string &queue)
{
    const std::string which = "queue \"" + queue + "\"";
    if (state.stopped)
        return PrintOutcome::failed(PrintFailure::PrinterNotReady,
            describe(which + " is stopped", state.reasons, state.message));
    if (!state.acceptingJobs)
        return PrintOutcome::failed(PrintFailure::PrinterNotReady,
            describe(which + " is not accepting jobs", state.reasons, state.message));
    return PrintOutcome::success();
}

int createJob(http_t *http, const std::string &queue, const char *title)
{
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).c_str());
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title);
    ipp_t *response = cupsDoRequest(http, request, ("/printers/" + queue).c_str());
    int job = 0;
    // A null response needs no test of its own: ippFindAttribute then finds nothing, ippDelete
    // does nothing, and job stays 0.
    ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    // IPP_STATUS_OK_EVENTS_COMPLETE is the highest of the success codes, so this lets through
    // successes with warnings too.
    if (id && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        job = ippGetInteger(id, 0);
    ippDelete(response);
    return job;
}

PrintOutcome followJob(http_t *http, const std::string &queue, int job, const Deadline &deadline)
{
    // Jobs usually land within tens of milliseconds: ask often at first
    // (each question costs cupsd well under a millisecond), then calmly.
    const Deadline busyPhase(std::chrono::milliseconds(200));
    JobState state;
    for (;;) {
        state = readJobState(http, queue, job);
        if (state.state == IPP_JSTATE_COMPLETED)
            return PrintOutcome::success();
        if (state.state == IPP_JSTATE_CANCELED || state.state == IPP_JSTATE_ABORTED)
            return endedBadly(queue, job, state);
        // Tested after asking, so even a deadline that has already passed gets one look at the
        // job, and a job that finished during the last sleep still counts as printed.
        if (deadline.passed())
            break;
        const std::chrono::milliseconds pause(busyPhase.passed() ? 25 : 3);
        // Cut to the time left: with 10 ms to go, a 25 ms pause becomes 10 ms.
        std::this_thread::sleep_for(std::min(pause, deadline.remaining()));
    }
    // Read before cancelling, while the job is still there and the queue can show what is holding
    // it.
    const CupsQueueState queueState = readQueueState(http, queue);
    cupsCancelJob2(http, queue.c_str(), job, 0);
    return timedOut(queue, job, queueState, state);
}
