#pragma once

#include "engine/assets/ClipDefinition.h"
#include "engine/assets/LibraryShorthands.h"

namespace engine {
class ElementReader;
class LibraryContext;
}  // namespace engine

/// The game's shorthands of the asset library: its scene and cutscene clips all follow the clip
/// protocol of entry and exit segments, cues and named children, so they are written short and
/// expanded here into the engine's plain form (format: assets/README.md).
class ClipShorthands {
public:
    /// `<scene>` and `<movie>`, for loading the game's library.
    static engine::LibraryShorthands forGame();

    /// Expands <scene class=... area=... pairs=N> (or with <entry>/<exit> segments) into the
    /// plain form of an area scene clip: frame 1 stops, each entry segment ends with a stop and
    /// FINISHED_INTRO, each exit segment with a stop and FINISHED_OUTRO, INTRO/OUTRO labels at the
    /// segment starts, a stage-sized backdrop that fades and slides over each segment, and the
    /// child "bg" (a nested class ClassName.bg) holding the hotspots written inside the element.
    static engine::ClipDefinition expandScene(const engine::ElementReader& element,
                                              engine::LibraryContext& context);

    /// Expands <movie class=... area=... end=M> into the plain form of a cutscene clip: frame 1
    /// stops, INTRO at 2, FINISHED_INTRO at the end of the entry, UPDATE_SUBTITLE cues, stop and
    /// MOVIE_COMPLETE at M, OUTRO at M + 1, stop and FINISHED_OUTRO at M + 2, and a "skipBtn".
    static engine::ClipDefinition expandMovie(const engine::ElementReader& element,
                                              engine::LibraryContext& context);
};
