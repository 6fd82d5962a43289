#include "engine/core/Task.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/World.h"

namespace engine {

void BeginWait(TaskHandle h, WaitKind kind) {
    World::Current().Tasks().BeginWait(h, kind);
}

bool Task::await_suspend(TaskHandle parent) {
    return World::Current().Tasks().RunChild(parent, Detach());
}

void WaitSeconds::await_suspend(TaskHandle h) {
    BeginWait(h, WaitKind::Seconds);
    h.promise().resumeAt = World::Current().GameClock().Now() + seconds;
}

bool OperationWait::await_ready() const noexcept {
    return !operation || operation->IsDone();
}

void OperationWait::await_suspend(TaskHandle h) {
    BeginWait(h, WaitKind::Operation);
    h.promise().operation = operation;
}

}  // namespace engine
