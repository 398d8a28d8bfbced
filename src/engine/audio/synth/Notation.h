#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::synth {

// The small pieces of text a music file is written in.

/// A finite number, the whole text and nothing else.
std::optional<double> parseNumber(std::string_view text);
/// A whole number, the whole text and nothing else.
std::optional<int> parseWhole(std::string_view text);
/// The words of a text, split at blanks.
std::vector<std::string_view> splitBlanks(std::string_view text);
/// A number as the file would write it: 3, 0.75, 1.5.
std::string formatBeats(double beats);

}  // namespace engine::synth
