#pragma once
// The program's trace: one JSON object per frame. The engine writes the keys it knows (t, frame,
// scenes, drawCalls, triangles); the app adds its own through trace sources.
#include <functional>
#include <nlohmann/json.hpp>

namespace engine {

using TraceSource = std::function<void(nlohmann::json& frame)>;

// Sources run after every frame, in the order they were added, while a trace is written.
void AddTraceSource(TraceSource source);
void ClearTraceSources();
void FillTrace(nlohmann::json& frame);

}  // namespace engine
