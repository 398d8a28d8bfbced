#pragma once

#include <string_view>

#include "utils/SingleInstance.h"

/// The hook for spoken voices: remarks and cutscene lines ask for their voice by key. The game
/// has no recorded voices, so it plays nothing.
class VoiceManager {
public:
    static VoiceManager& getInstance();
    static void reset();

    void create() {}
    void playVoice(std::string_view /*key*/) {}

private:
    friend class SingleInstance<VoiceManager>;
    VoiceManager() = default;
};
