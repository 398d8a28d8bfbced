#pragma once

#include <string_view>

/// The music of the areas: a place brings up its area's track when its entry ends, chosen by the
/// area word in its scene id.
class AreaMusic {
public:
    /// The story section in which the bridge plays the task music instead of its own.
    static constexpr double TASK_SECTION = 4;

    /// The track of a place with that id in that story section: "hospital", "office", "house",
    /// "bridge" (or "task" in the task section), tested in that order; "" for a place of no area
    /// (the map), whose entry leaves the music as it is.
    static std::string_view trackFor(std::string_view sceneId, double section);
};
