#include "engine/core/Trace.h"

#include <vector>

namespace engine {

namespace {
std::vector<TraceSource>& Sources() {
    static std::vector<TraceSource> sources;
    return sources;
}
}  // namespace

void AddTraceSource(TraceSource source) {
    Sources().push_back(std::move(source));
}

void ClearTraceSources() {
    Sources().clear();
}

void FillTrace(nlohmann::json& frame) {
    for (const auto& source : Sources())
        source(frame);
}

}  // namespace engine
