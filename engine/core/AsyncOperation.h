#pragma once
// A piece of work that finishes over several frames, such as a scene load. Frame tasks can wait on it.
namespace engine {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;

    float Progress() const { return progress; }
    bool IsDone() const { return done; }

    // For scene loads: while false, a finished load holds at progress 0.9 and does not activate its scene.
    bool allowSceneActivation = true;

  protected:
    float progress = 0;
    bool done = false;
};

}  // namespace engine
