#pragma once
// The sources of the program's trace, one JSON object per frame. The program writes the keys the engine
// knows (t, frame, scenes, drawCalls, triangles); the app adds its own through sources registered here,
// below the program, so that the app's library needs nothing of the program to register them.
#include <functional>
#include <nlohmann/json.hpp>

namespace engine {

using TraceSource = std::function<void(nlohmann::json& frame)>;

// Sources run after every frame, in the order they were added, while a trace is written.
void AddTraceSource(TraceSource source);
void ClearTraceSources();
void FillTrace(nlohmann::json& frame);

}  // namespace engine
