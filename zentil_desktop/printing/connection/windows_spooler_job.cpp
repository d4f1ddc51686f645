/*
 * Turns the spooler's status bits into print outcomes, for a printer before a job and for a job
 * after it was spooled. spoolerReadiness only looks at the bits it is given. followSpoolerJob
 * polls through readJob until the job is done, has failed or runs out of time, and deletes it in
 * the last two cases. The bit groups defined at the top decide which outcome a status leads to.
 */
#include "printing/connection/windows_spooler_job.h"

#include "printing/connection/windows_text.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kOfflineStatus
    = PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE | PRINTER_STATUS_SERVER_UNKNOWN;
constexpr DWORD kNotReadyStatus = PRINTER_STATUS_PAUSED | PRINTER_STATUS_PENDING_DELETION
    | PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_PAPER_JAM
    | PRINTER_STATUS_DOOR_OPEN | PRINTER_STATUS_USER_INTERVENTION;
constexpr DWORD kJobDone = JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE;
constexpr DWORD kJobFailed = JOB_STATUS_ERROR | JOB_STATUS_DELETED | JOB_STATUS_DELETING;
// These bits do not end the wait, since the printer may come back before the deadline. They only
// choose the message once time is up.
constexpr DWORD kJobOffline = JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT | JOB_STATUS_BLOCKED_DEVQ
    | JOB_STATUS_USER_INTERVENTION;

// Unknown means the query failed for some other reason than a vanished job; the caller keeps
// polling.
enum class JobSeen { Gone, Present, Unknown };

struct JobStatus {
    JobSeen seen = JobSeen::Unknown;
    DWORD status = 0;
};

// The spooler says ERROR_INVALID_PARAMETER for a job it no longer knows;
// wine says nothing at all.
bool jobIsGone(DWORD error)
{
    return error == ERROR_INVALID_PARAMETER || error == ERROR_SUCCESS;
}

// A job that has left the queue is printed.
JobStatus readJob(HANDLE printer, DWORD job)
{
    DWORD needed = 0;
    // Cleared first because a call that fails without setting an error would otherwise leave an
    // older code for jobIsGone to judge.
    SetLastError(ERROR_SUCCESS);
    GetJobW(printer, job, 1, nullptr, 0, &needed);
    // For a job that still exists this call fails too, but it sets needed to the buffer size. Zero
    // therefore means there is nothing to read.
    if (needed == 0)
        return { jobIsGone(GetLastError()) ? JobSeen::Gone : JobSeen::Unknown, 0 };
    std::vector<BYTE> buffer(needed);
    SetLastError(ERROR_SUCCESS);
    // The job can leave the queue between the two calls, so the same question is asked again here.
    if (!GetJobW(printer, job, 1, buffer.data(), needed, &needed))
        return { jobIsGone(GetLastError()) ? JobSeen::Gone : JobSeen::Unknown, 0 };
    return { JobSeen::Present, reinterpret_cast<const JOB_INFO_1W *>(buffer.data())->Status };
}

std::string hexText(DWORD value)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(value));
    return hex;
}

std::string jobText(const std::string &name, DWORD job)
{
    return "job " + std::to_string(job) + " on printer \"" + name + "\"";
}

PrintOutcome timedOut(const std::string &name, DWORD job, DWORD status)
{
    const std::string what = jobText(name, job) + " was not printed in time and was deleted";
    // Offline is tested before paused, so a job with both bits is reported as offline.
    if (status & kJobOffline)
        return PrintOutcome::failed(
            PrintFailure::PrinterOffline, what + ": the printer is offline or unplugged");
    if (status & JOB_STATUS_PAUSED)
        return PrintOutcome::failed(PrintFailure::PrinterNotReady, what + ": the job is paused");
    return PrintOutcome::failed(PrintFailure::NotCompletedInTime, what);
}

} // namespace

PrintOutcome spoolerReadiness(
    unsigned long status, unsigned long attributes, const std::string &name)
{
    const std::string which = "printer \"" + name + "\"";
    // Offline goes first: a printer that is both offline and out of paper is reported as offline.
    // The work-offline setting is an attribute and not a status bit, hence the second test.
    if ((status & kOfflineStatus) || (attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))
        return PrintOutcome::failed(PrintFailure::PrinterOffline, which + " is offline");
    if (status & kNotReadyStatus)
        return PrintOutcome::failed(PrintFailure::PrinterNotReady,
            which + " is not ready (status " + hexText(status) + ")");
    return PrintOutcome::success();
}

PrintOutcome followSpoolerJob(
    void *printer, const std::string &name, unsigned long job, const Deadline &deadline)
{
    // Short at first so a quick job is noticed soon, then doubled up to a cap: 4, 8, 16, 32, 50,
    // 50 ms and so on.
    std::chrono::milliseconds pause(4);
    JobStatus last;
    for (;;) {
        // Read before the deadline is tested, so the job is looked at once even when no time is
        // left, and one that finished during the last sleep still counts as printed.
        last = readJob(printer, job);
        // Done is tested before failed: a job marked both printed and deleting is a success.
        if (last.seen == JobSeen::Gone || (last.status & kJobDone))
            return PrintOutcome::success();
        if (last.status & kJobFailed)
            break;
        if (deadline.passed())
            break;
        // Never sleeps beyond the time that remains.
        std::this_thread::sleep_for(std::min(pause, deadline.remaining()));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    // Reached after an error or a timeout. Without the deletion the job could still print later,
    // after the caller was told it had failed.
    SetJobW(printer, job, 0, nullptr, JOB_CONTROL_DELETE);
    if (last.status & kJobFailed)
        return PrintOutcome::failed(PrintFailure::SendFailed,
            jobText(name, job) + " failed in the spooler and was deleted");
    return timedOut(name, job, last.status);
}
