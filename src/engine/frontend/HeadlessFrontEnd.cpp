#include "engine/frontend/HeadlessFrontEnd.h"

#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"

namespace engine {

void HeadlessFrontEnd::advance(double ms) { platform_.advance(ms); }

Result<bool> HeadlessFrontEnd::screenshot(const std::string& path) {
    return Screenshot::save(platform_.stage(), path);
}

}  // namespace engine
