#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ClipDefinition.h"

namespace engine {

/// Fills the pictures of the classes from the picture files (.svg or .png) under artDir, so that
/// an artist's file replaces a placeholder without a change of code:
///   artDir/ClassName.svg         every frame of the class;
///   artDir/ClassName/N.svg       frame N and the frames after it, up to the next numbered file;
///   artDir/ClassName.child.svg   the child of that name, drawn by its own art (a hotspot);
///   artDir/ClassName.SHAPE.svg   buttons of the class drawn in that shape (NavigateButton.arrow-up).
/// A numbered file wins over ClassName.svg from its frame on. A button of a class with no picture
/// of its own takes its class's. A picture for a class, frame or child the library lacks is
/// reported, since it is most likely a misspelt name, and so are two pictures for one thing.
/// Files other than .svg and .png and names starting with "." are left alone (sources,
/// thumbnails). A missing artDir is no error.
void attachArtFiles(const std::filesystem::path& artDir,
                    std::map<std::string, ClipDefinition, std::less<>>& classes,
                    std::vector<std::string>& errors);

}  // namespace engine
