#include "platform/standard_output.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/threads.h"

namespace {

// How long the game waits, at most, to learn whether a line went out.
constexpr DWORD WRITE_GRACE_MS = 20;

// Writes the whole line to the handle; true when all of it went.
bool writeAll(HANDLE output, const std::string& line)
{
    size_t written = 0;
    while (written < line.size()) {
        DWORD count = 0;
        if (!WriteFile(output, line.data() + written, static_cast<DWORD>(line.size() - written), &count, nullptr) ||
            count == 0)
            return false;
        written += count;
    }
    return true;
}

// A line on its way out on a thread of its own. Windows has no non-blocking write to a pipe or a console
// (a full pipe nobody reads, a console whose output a selection has paused), so the thread waits in the
// game's place; while it does, a further line is lost rather than queued, and the one delivery in hand is
// left alone.
struct Delivery {
    HANDLE output = nullptr;
    std::string line;
    HANDLE done = nullptr;
    std::atomic<bool> written{false};
};
Delivery delivery;
std::atomic<bool> delivering{false};

void* deliver(void*)
{
    delivery.written = writeAll(delivery.output, delivery.line);
    SetEvent(delivery.done);
    delivering = false;
    return nullptr;
}

}  // namespace

bool writeLineWithoutWaiting(const char* text)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return false;
    // A text line as Windows writes it.
    std::string line = text;
    line += "\r\n";
    // A file takes the line at once.
    if (GetFileType(output) == FILE_TYPE_DISK)
        return writeAll(output, line);
    bool idle = false;
    if (!delivering.compare_exchange_strong(idle, true))
        return false;
    if (delivery.done == nullptr)
        delivery.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (delivery.done == nullptr) {
        delivering = false;
        return false;
    }
    ResetEvent(delivery.done);
    delivery.output = output;
    delivery.line = line;
    delivery.written = false;
    pthread_t thread;
    if (!startThread(thread, deliver, true)) {
        delivering = false;
        return false;
    }
    return WaitForSingleObject(delivery.done, WRITE_GRACE_MS) == WAIT_OBJECT_0 && delivery.written;
}
