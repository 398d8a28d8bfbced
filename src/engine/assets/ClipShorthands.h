#pragma once

#include "engine/assets/ClipDefinition.h"
#include "engine/assets/ElementReader.h"
#include "engine/assets/LibraryContext.h"

namespace engine {

/// The stage that scene and cutscene clips cover, in stage units.
inline constexpr Rect kLibraryStage{0, 0, 600, 400};

/// Expands <scene class=... area=... pairs=N> (or with <entry>/<exit> segments) into the plain
/// form of an area scene clip: frame 1 stops, each entry segment ends with a stop and
/// FINISHED_INTRO, each exit segment with a stop and FINISHED_OUTRO, INTRO/OUTRO labels at the
/// segment starts, a stage-sized backdrop that fades and slides over each segment, and the child
/// "bg" (a nested class ClassName.bg) holding the hotspots written inside the element.
ClipDefinition expandScene(const ElementReader& element, LibraryContext& context);

/// Expands <movie class=... area=... end=M> into the plain form of a cutscene clip: frame 1 stops,
/// INTRO at 2, FINISHED_INTRO at the end of the entry, UPDATE_SUBTITLE cues, stop and
/// MOVIE_COMPLETE at M, OUTRO at M + 1, stop and FINISHED_OUTRO at M + 2, and a "skipBtn".
ClipDefinition expandMovie(const ElementReader& element, LibraryContext& context);

}  // namespace engine
