/*
 * Gives access to the one shared `VoiceManager` and drops it.
 */
#include "managers/VoiceManager.h"

#include <memory>

VoiceManager& VoiceManager::getInstance() { return SingleInstance<VoiceManager>::get(); }

void VoiceManager::reset() { SingleInstance<VoiceManager>::drop(); }
