#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ClipDefinition.h"
#include "engine/assets/LibraryShorthands.h"
#include "engine/core/Result.h"

namespace engine {

/// The clip classes of the game by name, as read from the library files (format: assets/README.md).
/// Pure data: it draws nothing and knows nothing of the display tree.
class AssetLibrary {
public:
    /// Reads every *.xml of dir/library/ in the order of their names, then attaches the picture
    /// files of dir/art/. Our own data must be right, so any fault fails the whole load: the Error
    /// holds one line per fault ("file:line: clip X: what"), all faults of all files at once.
    /// `shorthands` are the elements the program adds to the plain form (the game's scenes).
    static Result<AssetLibrary> load(const std::filesystem::path& dir,
                                     const LibraryShorthands& shorthands = {});
    /// For the running game: every fault goes to the console, one line each, and the library
    /// holds whatever could be read, so that the game goes on (a missing class draws as an empty
    /// clip).
    static AssetLibrary loadOrReport(const std::filesystem::path& dir,
                                     const LibraryShorthands& shorthands = {});

    bool hasClass(std::string_view className) const;
    /// The class, or null if there is none of that name.
    std::shared_ptr<const ClipDefinition> find(std::string_view className) const;
    /// Adds a class, replacing one of the same name (tests build libraries by hand).
    void add(ClipDefinition clip);
    /// Every class name, sorted; nested classes ("Owner.child") included.
    std::vector<std::string> classNames() const;

private:
    std::map<std::string, std::shared_ptr<const ClipDefinition>, std::less<>> classes_;
};

}  // namespace engine
