#include "engine/assets/ArtFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

namespace engine {

namespace fs = std::filesystem;

namespace {

using Classes = std::map<std::string, ClipDefinition, std::less<>>;

bool ignored(const fs::path& p) {
    std::string name = p.filename().string();
    return name.empty() || name[0] == '.';
}

bool isPicture(const fs::path& p) { return p.extension() == ".png" || p.extension() == ".svg"; }

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

struct Entry {
    fs::path path;
    bool folder = false;
    bool operator<(const Entry& o) const { return path < o.path; }
};

// The kind of each entry comes with the listing itself, so the start-up makes no call per file.
std::vector<Entry> sortedEntries(const fs::path& dir) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::error_code kind;
        if (!ignored(e.path())) entries.push_back({e.path(), e.is_directory(kind)});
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

constexpr std::array<std::string_view, 6> kShapes = {"rect",     "ellipse",     "arrow-left",
                                                     "arrow-right", "arrow-up", "arrow-down"};

bool isShape(std::string_view s) {
    return std::find(kShapes.begin(), kShapes.end(), s) != kShapes.end();
}

void fillFrom(ClipDefinition& clip, int first, const std::string& image) {
    clip.frameImages.resize(clip.frames.size());
    for (std::size_t i = static_cast<std::size_t>(first - 1); i < clip.frameImages.size(); ++i) {
        clip.frameImages[i] = image;
    }
}

/// One picture per target: ClassName.png beside ClassName.svg would leave the choice to chance.
class Claims {
public:
    bool claim(const std::string& target, const fs::path& file, std::vector<std::string>& errors) {
        auto [it, fresh] = owners_.emplace(target, file);
        if (!fresh) {
            errors.push_back(file.string() + ": " + it->second.filename().string() +
                             " is already the picture of " + target);
        }
        return fresh;
    }

private:
    std::map<std::string, fs::path> owners_;
};

void attachNumbered(const fs::path& dir, ClipDefinition& clip, Claims& claims,
                    std::vector<std::string>& errors) {
    std::vector<std::pair<int, fs::path>> numbered;
    for (const auto& [file, folder] : sortedEntries(dir)) {
        if (folder || !isPicture(file)) continue;
        auto n = frameNumber(file);
        if (!n) {
            errors.push_back(file.string() +
                             ": a picture in a class folder is named by its frame, as 1.svg");
        } else if (*n > clip.frameCount()) {
            errors.push_back(file.string() + ": clip " + clip.className + " has only " +
                             std::to_string(clip.frameCount()) + " frames");
        } else if (claims.claim(clip.className + "/" + std::to_string(*n), file, errors)) {
            numbered.emplace_back(*n, file);
        }
    }
    // Ascending frames: each file holds until the next one takes over.
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [frame, file] : numbered) fillFrom(clip, frame, file.string());
}

// Children drawn by their own art (not by a class, not text) can take a picture of their own.
bool drawsOwnArt(const ChildDefinition& child) {
    if (child.kind == ChildKind::Text) return false;
    return child.kind == ChildKind::Button || child.className.empty() ||
           child.kind == ChildKind::Shape;
}

/// Owner.part: a picture of the child `part` of the class Owner, or of the class drawn in the
/// shape `part` (a button of that class pointing a way). False when no class Owner exists.
bool attachPart(const fs::path& file, const std::string& name, Classes& classes,
                std::map<std::string, std::string>& shapePictures, Claims& claims,
                std::vector<std::string>& errors) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    auto owner = classes.find(std::string_view(name).substr(0, dot));
    if (owner == classes.end()) return false;
    const std::string part = name.substr(dot + 1);
    if (isShape(part)) {
        if (claims.claim(name, file, errors)) shapePictures[name] = file.string();
        return true;
    }
    bool found = std::any_of(owner->second.children.begin(), owner->second.children.end(),
                             [&](const ChildDefinition& c) { return c.name == part && drawsOwnArt(c); });
    if (!found) {
        errors.push_back(file.string() + ": clip " + owner->first + " has no child " + part +
                         " drawn by its own art");
        return true;
    }
    if (!claims.claim(name, file, errors)) return true;
    for (ChildDefinition& child : owner->second.children) {
        if (child.name == part && drawsOwnArt(child)) child.art.image = file.string();
    }
    return true;
}

// A button of a class takes the class's look, so it takes its picture too: the one for its
// shape (a navigation arrow's way) if there is one, else the class's own.
void lendClassPictures(Classes& classes, const std::map<std::string, std::string>& shapePictures) {
    for (auto& [name, clip] : classes) {
        for (ChildDefinition& child : clip.children) {
            if (child.kind != ChildKind::Button || child.className.empty() ||
                !child.art.image.empty())
                continue;
            auto shaped = shapePictures.find(child.className + "." + child.art.shape);
            if (shaped != shapePictures.end()) {
                child.art.image = shaped->second;
                continue;
            }
            auto of = classes.find(child.className);
            if (of != classes.end() && !of->second.frameImages.empty())
                child.art.image = of->second.frameImages.front();
        }
    }
}

}  // namespace

void attachArtFiles(const fs::path& artDir, Classes& classes, std::vector<std::string>& errors) {
    if (!isFolder(artDir)) return;
    std::vector<Entry> entries = sortedEntries(artDir);
    // Whole-class pictures first, so that numbered ones can override them from their frame on.
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return !e.folder; });
    Claims claims;
    std::map<std::string, std::string> shapePictures;
    for (const auto& [entry, folder] : entries) {
        if (!folder && !isPicture(entry)) continue;
        std::string name = folder ? entry.filename().string() : entry.stem().string();
        auto it = classes.find(name);
        if (it != classes.end() && folder) {
            attachNumbered(entry, it->second, claims, errors);
        } else if (it != classes.end()) {
            if (claims.claim(name, entry, errors)) fillFrom(it->second, 1, entry.string());
        } else if (folder || !attachPart(entry, name, classes, shapePictures, claims, errors)) {
            errors.push_back(entry.string() + ": the library has no class " + name);
        }
    }
    lendClassPictures(classes, shapePictures);
}

}  // namespace engine
