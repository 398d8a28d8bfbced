#pragma once

#include <string>

#include "engine/assets/ClipDefinition.h"

namespace engine {

class ElementReader;

/// How the placeholders of one area of the game look: its backdrop and its hotspots. Declared in
/// the data by <area>, so that a colour changes without a build.
struct AreaStyle {
    Color fill{64, 64, 64, 255};
    Color captionColor{255, 255, 255, 255};
    float captionSize = 28;
    /// Buttons (doors, map and back buttons) that are not drawn by a class of their own.
    Color buttonFill{200, 200, 200, 255};
    Color buttonStroke{0, 0, 0, 255};
    /// Clip hotspots: people, objects to take, pictures.
    Color itemFill{160, 160, 160, 255};
    Color itemStroke{0, 0, 0, 255};
    /// Caption of every hotspot (its name).
    Color labelColor{0, 0, 0, 255};
    float labelSize = 12;
};

/// What reading one clip needs from the library being read: the other classes, by name, and the
/// area styles. Lets the readers of one clip stay ignorant of files and of reading order.
class LibraryContext {
public:
    virtual ~LibraryContext() = default;

    /// The class of that name, read first if it has not been yet. Reports an unknown class, or a
    /// class that contains itself, on the user's element and then gives null.
    virtual const ClipDefinition* classFor(const std::string& name, const ElementReader& user) = 0;
    /// The style of that area; reports an unknown area on the user's element and then gives null.
    virtual const AreaStyle* area(const std::string& name, const ElementReader& user) = 0;
    /// Adds a class defined inside another one (a nested timeline written in place).
    virtual void addNestedClass(ClipDefinition clip, const ElementReader& where) = 0;
};

}  // namespace engine
