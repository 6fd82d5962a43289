#pragma once
// Keeps every running frame task and resumes each one at the point of the frame its wait names.
#include <cstdint>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class Component;

class TaskScheduler {
  public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    void Start(Component* owner, Task task);
    void StopAll(const Component* owner);

    // The three resume points of a frame. `now` is the game time of the frame.
    void ResumeFixedStep();
    void ResumeAfterTicks(double now);
    void ResumeEndOfFrame();

    // Used by awaitables: marks the suspending task's wait and adopts child tasks.
    void BeginWait(TaskHandle h, WaitKind kind);
    bool RunChild(TaskHandle parent, TaskHandle child);

    size_t Count(const Component* owner) const;
    size_t Count() const;

  private:
    struct Entry {
        TaskHandle handle;
        Component* owner = nullptr;
        bool running = false;
        bool cancelled = false;
    };

    template <class Eligible>
    void ResumeWhere(Eligible eligible);
    // Resumes one task; returns true when it finished (and was removed).
    bool Step(size_t index, bool resumeParent);
    void Finish(size_t index, bool resumeParent);
    size_t IndexOf(TaskHandle h) const;
    void Compact();

    std::vector<Entry> entries;
    uint64_t stamp = 1;
    int depth = 0;  // nesting of Step calls; compaction waits until no task runs
    Component* currentOwner = nullptr;
};

}  // namespace engine
