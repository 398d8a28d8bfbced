/*
 * Turns a data directory into a by-name table of immutable clip definitions. Both loaders follow
 * one path: list the XML files, parse them into sources, let LibraryReader build the clips, attach
 * pictures, then hand each clip to add(). They differ in what a fault does: load gives up after
 * parsing or after the art step, while loadOrReport prints the faults and keeps what it has.
 * Pictures must be attached before add(), which freezes each clip as a shared const object.
 */
#include "engine/assets/AssetLibrary.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/ArtFiles.h"
#include "engine/assets/LibraryReader.h"
#include "engine/assets/LibrarySource.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreadable directory an empty list instead of an
// exception.
std::vector<fs::path> libraryFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        // Names starting with "." are editors' backups and locks, not data.
        bool hidden = e.path().filename().string().starts_with(".");
        if (!hidden && e.is_regular_file(ec) && e.path().extension() == ".xml") {
            files.push_back(e.path());
        }
    }
    // Sorted, so that messages and "first defined at" come out the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    // The break goes before a line, so "a" and "b" become two lines with no trailing newline.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

Result<AssetLibrary> AssetLibrary::load(const fs::path& dir, const LibraryShorthands& shorthands) {
    const fs::path libraryDir = dir / "library";
    std::error_code ec;
    if (!fs::is_directory(libraryDir, ec)) {
        return Error{libraryDir.string() + ": no such directory"};
    }

    std::vector<std::string> errors;
    std::vector<LibrarySource> sources;
    for (const fs::path& file : libraryFiles(libraryDir)) {
        auto source = LibrarySource::read(file);
        if (source) {
            sources.push_back(std::move(source).value());
        } else {
            errors.push_back(source.error().message);
        }
    }
    // A file that is not XML at all would make every class it defines look missing: stop here.
    if (!errors.empty()) return Error{joined(errors)};

    std::map<std::string, ClipDefinition, std::less<>> classes;
    for (ClipDefinition& clip : LibraryReader(sources, errors, shorthands).read()) {
        // The key is copied out first, because the clip it comes from is moved in the same call.
        // emplace keeps the first clip of a name and drops a later one.
        std::string name = clip.className;
        classes.emplace(std::move(name), std::move(clip));
    }
    attachArtFiles(dir / "art", classes, errors);
    if (!errors.empty()) return Error{joined(errors)};

    AssetLibrary library;
    for (auto& [name, clip] : classes) library.add(std::move(clip));
    return library;
}

AssetLibrary AssetLibrary::loadOrReport(const fs::path& dir, const LibraryShorthands& shorthands) {
    std::vector<std::string> errors;
    std::vector<LibrarySource> sources;
    std::error_code ec;
    if (!fs::is_directory(dir / "library", ec))
        errors.push_back((dir / "library").string() + ": no such directory");
    // A missing directory yields no files here, so the load carries on with an empty source list.
    // A file that fails to parse is left out, and classes it defines may then be reported as
    // missing too.
    for (const fs::path& file : libraryFiles(dir / "library")) {
        auto source = LibrarySource::read(file);
        if (source) {
            sources.push_back(std::move(source).value());
        } else {
            errors.push_back(source.error().message);
        }
    }
    std::map<std::string, ClipDefinition, std::less<>> classes;
    for (ClipDefinition& clip : LibraryReader(sources, errors, shorthands).read()) {
        std::string name = clip.className;
        classes.emplace(std::move(name), std::move(clip));
    }
    attachArtFiles(dir / "art", classes, errors);
    for (const std::string& line : errors) std::fprintf(stderr, "%s\n", line.c_str());
    AssetLibrary library;
    for (auto& [name, clip] : classes) library.add(std::move(clip));
    return library;
}

bool AssetLibrary::hasClass(std::string_view className) const {
    return classes_.find(className) != classes_.end();
}

std::shared_ptr<const ClipDefinition> AssetLibrary::find(std::string_view className) const {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second;
}

void AssetLibrary::add(ClipDefinition clip) {
    std::string name = clip.className;
    // Replacing an entry leaves the old definition alive for whoever still holds its pointer from
    // find().
    classes_[std::move(name)] = std::make_shared<const ClipDefinition>(std::move(clip));
}

std::vector<std::string> AssetLibrary::classNames() const {
    std::vector<std::string> names;
    names.reserve(classes_.size());
    for (const auto& [name, clip] : classes_) names.push_back(name);
    return names;
}

}  // namespace engine
