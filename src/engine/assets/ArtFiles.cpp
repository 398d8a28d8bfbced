#include "engine/assets/ArtFiles.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool ignored(const fs::path& p) {
    std::string name = p.filename().string();
    return name.empty() || name[0] == '.';
}

bool isPicture(const fs::path& p) { return p.extension() == ".png"; }

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::vector<fs::path> sortedEntries(const fs::path& dir) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!ignored(e.path())) entries.push_back(e.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::optional<int> frameNumber(const fs::path& file) {
    std::string stem = file.stem().string();
    int n = 0;
    auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
    if (ec != std::errc() || end != stem.data() + stem.size() || n < 1) return std::nullopt;
    return n;
}

void fillFrom(ClipDefinition& clip, int first, const std::string& image) {
    clip.frameImages.resize(clip.frames.size());
    for (std::size_t i = static_cast<std::size_t>(first - 1); i < clip.frameImages.size(); ++i) {
        clip.frameImages[i] = image;
    }
}

void attachNumbered(const fs::path& dir, ClipDefinition& clip, std::vector<std::string>& errors) {
    std::vector<std::pair<int, fs::path>> numbered;
    for (const fs::path& file : sortedEntries(dir)) {
        if (!isPicture(file)) continue;
        auto n = frameNumber(file);
        if (!n) {
            errors.push_back(file.string() +
                             ": a picture in a class folder is named by its frame, as 1.png");
        } else if (*n > clip.frameCount()) {
            errors.push_back(file.string() + ": clip " + clip.className + " has only " +
                             std::to_string(clip.frameCount()) + " frames");
        } else {
            numbered.emplace_back(*n, file);
        }
    }
    // Ascending frames: each file holds until the next one takes over.
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [frame, file] : numbered) fillFrom(clip, frame, file.string());
}

}  // namespace

void attachArtFiles(const fs::path& artDir,
                    std::map<std::string, ClipDefinition, std::less<>>& classes,
                    std::vector<std::string>& errors) {
    if (!isFolder(artDir)) return;
    std::vector<fs::path> entries = sortedEntries(artDir);
    // Whole-class pictures first, so that numbered ones can override them from their frame on.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const fs::path& p) { return !isFolder(p); });
    for (const fs::path& entry : entries) {
        bool folder = isFolder(entry);
        if (!folder && !isPicture(entry)) continue;
        std::string name = folder ? entry.filename().string() : entry.stem().string();
        auto it = classes.find(name);
        if (it == classes.end()) {
            errors.push_back(entry.string() + ": the library has no class " + name);
        } else if (folder) {
            attachNumbered(entry, it->second, errors);
        } else {
            fillFrom(it->second, 1, entry.string());
        }
    }
}

}  // namespace engine
