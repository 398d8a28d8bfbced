#pragma once

#include <string_view>

/// The kinds of sound source; names only, never made.
class SoundType {
public:
    static constexpr std::string_view DISPLAY_OBJECT = "DISPLAY_OBJECT";
    static constexpr std::string_view NET_STREAM = "NET_STREAM";
    static constexpr std::string_view SOUND_CHANNEL = "SOUND_CHANNEL";

    SoundType() = delete;
};
