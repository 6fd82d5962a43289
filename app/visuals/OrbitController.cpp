#include "app/visuals/OrbitController.h"

namespace app {

void OrbitController::Fields(engine::FieldVisitor& v) {
    v("SizeRef", SizeRef);
    v("OrbitRef", OrbitRef);
    v("TimeRef", TimeRef);
}

}  // namespace app
