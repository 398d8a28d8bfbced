/*
 * Loads the world description into maps of places and cutscenes and a ranked list of item rules,
 * then answers look-ups from them. loadOrReport takes the XML files in path order and hands each
 * text to read, which checks its ids against the world so far and adds the whole file or nothing.
 * load goes the same way but turns any fault into an Error, so its caller gets a world only if
 * every file was accepted.
 */
#include "world/World.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "world/WorldReader.h"

namespace {

bool readFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    // An empty file sets the fail bit of the output stream, not of the input, so it counts as
    // read, with an empty text.
    return !in.bad();
}

}  // namespace

std::vector<std::filesystem::path> World::files(const std::filesystem::path& dir,
                                                std::vector<std::string>& faults) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // Passing the error code to both the constructor and increment turns a failing directory into
    // a fault line instead of an exception.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".xml") found.push_back(it->path());
    }
    if (ec) faults.push_back(dir.string() + ": cannot be read: " + ec.message());
    // A directory lists its files in no fixed order. Sorting makes the load repeatable: it decides
    // which of two scenes with the same id is refused, and how item rows of equal rank follow each
    // other.
    std::sort(found.begin(), found.end());
    return found;
}

engine::Result<World> World::load(const std::filesystem::path& dir) {
    std::vector<std::string> faults;
    World world = loadOrReport(dir, [&](const std::string& f) { faults.push_back(f); });
    if (faults.empty()) return world;
    std::string message;
    for (const auto& f : faults) message += (message.empty() ? "" : "\n") + f;
    return engine::Error{message};
}

World World::loadOrReport(const std::filesystem::path& dir,
                          const std::function<void(const std::string&)>& report) {
    World world;
    std::vector<std::string> faults;
    for (const auto& file : files(dir, faults)) {
        std::string text;
        if (!readFile(file, text)) {
            faults.push_back(file.string() + ": cannot be read");
            continue;
        }
        for (auto& fault : world.read(text, file.string())) faults.push_back(std::move(fault));
    }
    for (const auto& fault : faults) report(fault);
    return world;
}

engine::Result<World> World::fromText(std::string_view text, std::string fileName) {
    World world;
    std::vector<std::string> faults = world.read(text, fileName);
    if (faults.empty()) return world;
    std::string message;
    for (const auto& f : faults) message += (message.empty() ? "" : "\n") + f;
    return engine::Error{message};
}

std::vector<std::string> World::read(std::string_view text, const std::string& fileName) {
    WorldReader reader(text, fileName);
    std::set<std::string, std::less<>> ids;
    auto claim = [&](const std::string& id, const RowPlace& where) {
        // The first test finds ids from files read earlier, the second a repeat within this file.
        // Places and cutscenes share one set of ids, so a cutscene cannot take the id of a place.
        if (has(id) || !ids.insert(id).second)
            reader.faults.push_back(where.where() + ": scene " + id + " defined twice");
    };
    for (const auto& p : reader.places) claim(p.id, p.place);
    for (const auto& c : reader.cutscenes) claim(c.id, c.place);
    // Check first, add after: a file with any fault adds nothing.
    if (!reader.faults.empty()) return std::move(reader.faults);
    // The key is copied before the row is moved from, because a pair builds its first member
    // before its second.
    for (auto& p : reader.places) places_.emplace(p.id, std::move(p));
    for (auto& c : reader.cutscenes) cutscenes_.emplace(c.id, std::move(c));
    for (auto& r : reader.itemRows) itemRows_.push_back(std::move(r));
    // Specific rows before general ones; rows of one rank keep the order in which they were read.
    std::stable_sort(itemRows_.begin(), itemRows_.end(),
                     [](const ItemRow& a, const ItemRow& b) { return a.rank() < b.rank(); });
    return {};
}

const PlaceRow* World::place(std::string_view id) const {
    auto it = places_.find(id);
    return it == places_.end() ? nullptr : &it->second;
}

const CutsceneRow* World::cutscene(std::string_view id) const {
    auto it = cutscenes_.find(id);
    return it == cutscenes_.end() ? nullptr : &it->second;
}

const ItemRow* World::findItemRow(ItemRow::Kind kind, std::string_view item,
                                  std::string_view sceneId, const ConditionContext& context) const {
    for (const ItemRow& row : itemRows_) {
        // The rows are sorted by rank, so the first fit is also the most specific. The
        // state-dependent test comes last and is evaluated only for rows that already fit.
        if (row.kind == kind && row.fitsItem(item) && row.fitsScene(sceneId) && row.test.holds(context))
            return &row;
    }
    return nullptr;
}
