#include "engine/frontend/HeadlessFrontEnd.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"

namespace engine {

void HeadlessFrontEnd::advance(double ms) {
    // Game time stands still while a request is on the network, so that a run gives the same
    // result however slow the answer is in real time (within a bound, for a server that never
    // answers: the client's own timeout ends the request anyway).
    if (platform_.networkBusy()) platform_.http().waitForAnswer(NETWORK_PATIENCE);
    platform_.advance(ms);
}

Result<bool> HeadlessFrontEnd::screenshot(const std::string& path) {
    return Screenshot::save(platform_.stage(), path);
}

}  // namespace engine
