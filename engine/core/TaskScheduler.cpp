#include "engine/core/TaskScheduler.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"

namespace engine {

namespace {
constexpr double kTimeSlack = 1e-9;  // game time is a sum of frame times; forgive its rounding
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

TaskScheduler::~TaskScheduler() {
    for (Entry& e : entries)
        if (e.handle) e.handle.destroy();
}

void TaskScheduler::Start(Component* owner, Task task) {
    TaskHandle h = task.Detach();
    if (!h) return;
    entries.push_back({h, owner});
    Step(entries.size() - 1, true);
    if (depth == 0) Compact();
}

void TaskScheduler::StopAll(const Component* owner) {
    for (Entry& e : entries) {
        if (e.owner != owner || !e.handle) continue;
        if (e.running) {
            e.cancelled = true;  // destroyed when it next suspends
        } else {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (depth == 0) Compact();
}

void TaskScheduler::ResumeFixedStep() {
    ++stamp;
    const uint64_t phase = stamp;
    ResumeWhere([phase](const TaskPromise& p) { return p.wait == WaitKind::FixedStep && p.stamp < phase; });
}

void TaskScheduler::ResumeAfterTicks(double now) {
    ++stamp;
    const uint64_t phase = stamp;
    ResumeWhere([phase, now](const TaskPromise& p) {
        if (p.stamp >= phase) return false;
        switch (p.wait) {
            case WaitKind::Seconds:
                return now + kTimeSlack >= p.resumeAt;
            case WaitKind::NextFrame:
                return true;
            case WaitKind::Operation:
                return !p.operation || p.operation->IsDone();
            default:
                return false;
        }
    });
}

void TaskScheduler::ResumeEndOfFrame() {
    ++stamp;
    const uint64_t phase = stamp;
    ResumeWhere([phase](const TaskPromise& p) { return p.wait == WaitKind::EndOfFrame && p.stamp < phase; });
}

template <class Eligible>
void TaskScheduler::ResumeWhere(Eligible eligible) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.handle && !e.running && eligible(e.handle.promise())) Step(i, true);
    }
    Compact();
}

void TaskScheduler::BeginWait(TaskHandle h, WaitKind kind) {
    TaskPromise& p = h.promise();
    p.wait = kind;
    p.stamp = stamp;
}

bool TaskScheduler::RunChild(TaskHandle parent, TaskHandle child) {
    size_t parentIndex = IndexOf(parent);
    Component* owner = parentIndex == kNone ? currentOwner : entries[parentIndex].owner;
    child.promise().parent = parent;
    entries.push_back({child, owner});
    if (Step(entries.size() - 1, false)) return false;  // finished at once: the parent goes on
    BeginWait(parent, WaitKind::Child);
    parent.promise().child = child;
    return true;
}

bool TaskScheduler::Step(size_t index, bool resumeParent) {
    TaskHandle h = entries[index].handle;
    entries[index].running = true;
    Component* previousOwner = currentOwner;
    currentOwner = entries[index].owner;
    ++depth;
    h.promise().wait = WaitKind::None;
    h.resume();
    --depth;
    currentOwner = previousOwner;

    // Entries only grow while a task runs (compaction waits for depth 0), so the index still holds.
    Entry& e = entries[index];
    e.running = false;
    if (e.cancelled || h.done() || h.promise().error) {
        Finish(index, resumeParent && !e.cancelled);
        return true;
    }
    return false;
}

void TaskScheduler::Finish(size_t index, bool resumeParent) {
    TaskHandle h = entries[index].handle;
    std::exception_ptr error = h.promise().error;
    TaskHandle parent = h.promise().parent;
    h.destroy();
    entries[index].handle = {};
    if (error) std::rethrow_exception(error);
    if (!resumeParent || !parent) return;
    size_t parentIndex = IndexOf(parent);
    if (parentIndex != kNone && !entries[parentIndex].running) Step(parentIndex, true);
}

size_t TaskScheduler::IndexOf(TaskHandle h) const {
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].handle == h) return i;
    return kNone;
}

void TaskScheduler::Compact() {
    if (depth > 0) return;
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

size_t TaskScheduler::Count(const Component* owner) const {
    return static_cast<size_t>(std::count_if(
        entries.begin(), entries.end(), [owner](const Entry& e) { return e.handle && e.owner == owner; }));
}

size_t TaskScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return bool(e.handle); }));
}

}  // namespace engine
