#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ClipDefinition.h"

namespace engine {

/// Fills frameImages of the classes from the picture files under artDir, so that an artist's
/// file replaces a placeholder without a change of code:
///   artDir/ClassName.png      every frame of the class;
///   artDir/ClassName/N.png    frame N and the frames after it, up to the next numbered file.
/// A numbered file wins over ClassName.png from its frame on. A picture for a class or frame the
/// library lacks is reported, since it is most likely a misspelt name. Files other than .png and
/// names starting with "." are left alone (sources, thumbnails). A missing artDir is no error.
void attachArtFiles(const std::filesystem::path& artDir,
                    std::map<std::string, ClipDefinition, std::less<>>& classes,
                    std::vector<std::string>& errors);

}  // namespace engine
