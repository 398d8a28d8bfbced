#pragma once

#include <array>
#include <string_view>

/// The colours of the light room: three channel levels (red, green, blue), each 0, 0.25, 0.5,
/// 0.75 or 1, mixed into a 24-bit colour 0xRRGGBB.
class ColorLightUtil {
public:
    using Levels = std::array<double, 3>;
    /// The channel names, in the order of the levels: the lights, glasses and controls of the
    /// light room are named after them ("redlight", "isRedGlassSet", "controlred").
    static constexpr std::array<std::string_view, 3> CHANNELS = {"red", "green", "blue"};
    /// One step of a control.
    static constexpr double STEP = 0.25;

    /// Each channel is 255 × level rounded to the nearest whole number, halves up.
    static int getColor(const Levels& levels);
    /// The levels of this game (`rgbColorAlphas`), a missing one read as 0.
    static Levels levels();
    static void setLevels(const Levels& levels);
    /// Whether the glass of the channel sits in its slot of the control box.
    static bool glassSet(std::size_t channel);
    /// The colour of the lights as they shine: a channel whose glass is out of its slot is dark.
    static int getRGBColor();
    /// Whether the lights' colour (`rgbColor`) matches the target (`compareColor`).
    static bool checkLights();
};
