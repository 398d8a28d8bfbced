#pragma once

#include <memory>
#include <string>

#include "engine/timeline/Clip.h"

namespace engine {
class TextField;
}

/// The title clip `titleText` (a child "panel" holding the field "tf"), as the carousel and the
/// prompt show it: text set once and kept as a picture, taking no pointer input.
class TitleText {
public:
    /// A new title showing `text`, or null if the library lacks the clip (reported).
    static std::shared_ptr<engine::Clip> create(const std::string& text);
    static engine::TextField* field(engine::Clip* title);
};
