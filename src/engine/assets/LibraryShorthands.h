#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/assets/ClipDefinition.h"

namespace engine {

class ElementReader;
class LibraryContext;

/// Elements that a program adds to the library's plain form: each expands one element (such as
/// a game's `<scene>`) into a full clip class. The engine itself knows none; the game registers
/// its own when it loads its library.
struct LibraryShorthands {
    using Expand = std::function<ClipDefinition(const ElementReader& element, LibraryContext& context)>;
    std::map<std::string, Expand, std::less<>> byElement;
};

}  // namespace engine
