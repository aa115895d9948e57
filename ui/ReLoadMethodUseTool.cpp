/*
 * Forwards a screen-to-world conversion to the given camera, and turns a null camera into an
 * exception before it is dereferenced.
 */
#include "ui/ReLoadMethodUseTool.h"

#include <stdexcept>

#include "engine/Serialization.h"
#include "engine/ui/Camera.h"

engine::Vector3 ReLoadMethodUseTool::ScreenToWorldPoint(engine::Camera* camera, const engine::Vector3& position) {
    if (!camera) throw std::invalid_argument("ReLoadMethodUseTool.ScreenToWorldPoint: no camera");
    return camera->ScreenToWorldPoint(position);
}
