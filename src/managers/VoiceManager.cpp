#include "managers/VoiceManager.h"

#include <memory>

namespace {
// The single instance, dropped by reset.
std::unique_ptr<VoiceManager> instance;
}  // namespace

VoiceManager& VoiceManager::getInstance() {
    if (!instance) instance.reset(new VoiceManager());
    return *instance;
}

void VoiceManager::reset() { instance.reset(); }
