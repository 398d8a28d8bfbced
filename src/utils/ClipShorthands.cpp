#include "utils/ClipShorthands.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "constants/Game.h"
#include "engine/assets/ClipBuilder.h"
#include "engine/assets/ElementReader.h"
#include "engine/assets/LibraryContext.h"

using namespace engine;

namespace {

// Scene and cutscene clips cover the stage.
constexpr Rect kLibraryStage{0, 0, Game::STAGE_WIDTH, Game::STAGE_HEIGHT};

// The protocol allows a segment of at most ten frames, so that an exit is quick and the frame-17
// fallback always falls inside the first exit.
constexpr int kLongestSegment = 10;
constexpr float kSlide = 80;
constexpr int kMostMovieFrames = 20000;

struct Segment {
    std::string label;
    bool entry = true;
    int start = 0;
    int end = 0;
    pugi::xml_node node;
};

/// The id after INTRO or OUTRO, or nothing if the label is not one the scenes switch with.
std::optional<std::string> segmentId(const std::string& label, bool entry) {
    std::string_view prefix = entry ? "INTRO" : "OUTRO";
    if (label.rfind(prefix, 0) != 0) return std::nullopt;
    std::string id = label.substr(prefix.size());
    if (id.empty() || (id.size() == 1 && id[0] >= '1' && id[0] <= '5')) return id;
    return std::nullopt;
}

/// Each id slides in from its own side, so a tester sees which entry or exit was played.
Point slideOf(const std::string& id) {
    if (id == "1") return {-kSlide, 0};
    if (id == "2") return {kSlide, 0};
    if (id == "3") return {0, -kSlide};
    if (id == "4") return {0, kSlide};
    return {0, 0};
}

std::string defaultCaption(const std::string& className) {
    constexpr std::string_view prefix = "Asset";
    return className.rfind(prefix, 0) == 0 ? className.substr(prefix.size()) : className;
}

/// Keys gathered by frame; a later set of a property on the same frame wins.
class KeyTrack {
public:
    ArtKey& at(int frame) {
        ArtKey& key = keys_[frame];
        key.frame = frame;
        return key;
    }
    void show(int frame, float alpha, Point offset) {
        ArtKey& key = at(frame);
        key.alpha = alpha;
        key.dx = offset.x;
        key.dy = offset.y;
    }
    void caption(int frame, std::string text) { at(frame).caption = std::move(text); }
    std::vector<ArtKey> sorted() const {
        std::vector<ArtKey> out;
        for (const auto& [frame, key] : keys_) out.push_back(key);
        return out;
    }

private:
    std::map<int, ArtKey> keys_;
};

void addCue(ClipDefinition& clip, int frame, const char* cue, bool stop) {
    FrameDefinition& f = clip.frames[static_cast<std::size_t>(frame - 1)];
    f.stop = f.stop || stop;
    f.cues.push_back(cue);
}

ArtDefinition backdrop(const ElementReader& r, const AreaStyle& style,
                       const std::string& className) {
    ArtDefinition art;
    art.rect = kLibraryStage;
    art.fill = r.color("fill", style.fill);
    art.caption = r.text("caption", defaultCaption(className));
    art.captionColor = style.captionColor;
    art.captionSize = style.captionSize;
    return art;
}

// ---- scenes ----

std::vector<Segment> standardSegments(int pairs) {
    std::vector<Segment> segments;
    for (int k = 1; k <= pairs; ++k) {
        std::string id = std::to_string(k);
        segments.push_back({"INTRO" + id, true, 20 * k - 18, 20 * k - 9, {}});
        segments.push_back({"OUTRO" + id, false, 20 * k - 8, 20 * k + 1, {}});
    }
    return segments;
}

std::optional<Segment> readSegment(const ElementReader& r, bool entry) {
    r.allowOnly({"label", "end", "start"});
    r.allowNoContent();
    Segment s{r.required("label"), entry, r.integer("start", 0), r.requiredInteger("end"),
              r.node()};
    if (!segmentId(s.label, entry)) {
        r.fail("label " + s.label + " of an " + (entry ? "entry" : "exit") + " must be " +
               (entry ? "INTRO" : "OUTRO") + " or followed by 1 to 5");
        return std::nullopt;
    }
    return s;
}

std::vector<Segment> explicitSegments(const ElementReader& scene) {
    std::vector<Segment> segments;
    for (pugi::xml_node node : scene.node().children()) {
        std::string_view name = node.name();
        if (name != "entry" && name != "exit") continue;
        if (auto s = readSegment(scene.at(node), name == "entry")) segments.push_back(*s);
    }
    return segments;
}

/// Orders the segments and gives each without a start the longest start that leaves the one
/// before it whole; reports segments that overlap, run backwards or last too long.
bool placeSegments(const ElementReader& scene, std::vector<Segment>& segments) {
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.end < b.end; });
    int previousEnd = 1;  // frame 1 holds the clip still
    bool ok = true;
    std::vector<std::string> seen;
    for (Segment& s : segments) {
        ElementReader r = s.node ? scene.at(s.node) : scene;
        if (std::find(seen.begin(), seen.end(), s.label) != seen.end()) {
            r.fail("segment " + s.label + " is given twice");
            ok = false;
        }
        seen.push_back(s.label);
        if (s.start == 0) s.start = std::max(previousEnd + 1, s.end - kLongestSegment + 1);
        auto fail = [&](const std::string& what) {
            r.fail("segment " + s.label + " " + what);
            ok = false;
        };
        if (s.start <= previousEnd) {
            fail("starts at frame " + std::to_string(s.start) + ", not after frame " +
                 std::to_string(previousEnd));
        } else if (s.end < s.start) {
            fail("ends at frame " + std::to_string(s.end) + " before its start " +
                 std::to_string(s.start));
        } else if (s.end - s.start + 1 > kLongestSegment) {
            fail("lasts " + std::to_string(s.end - s.start + 1) + " frames, more than " +
                 std::to_string(kLongestSegment));
        }
        previousEnd = std::max(previousEnd, s.end);
    }
    return ok;
}

std::vector<Segment> sceneSegments(const ElementReader& r) {
    bool hasExplicit = r.node().child("entry") || r.node().child("exit");
    if (r.has("pairs") && hasExplicit) {
        r.fail("give either pairs or <entry>/<exit> segments, not both");
        return {};
    }
    if (hasExplicit) return explicitSegments(r);
    int pairs = r.requiredInteger("pairs");
    if (pairs < 1 || pairs > 5) {
        if (r.has("pairs")) r.fail("pairs " + std::to_string(pairs) + " is not between 1 and 5");
        return {};
    }
    return standardSegments(pairs);
}

// The caption stays the scene's id throughout: a player is not shown the names of labels.
void animateSegment(KeyTrack& keys, const Segment& s) {
    Point slide = slideOf(*segmentId(s.label, s.entry));
    if (s.start < s.end) keys.show(s.start, s.entry ? 0.0f : 1.0f, s.entry ? slide : Point{});
    keys.show(s.end, s.entry ? 1.0f : 0.0f, s.entry ? Point{} : slide);
}

void layOutScene(ClipDefinition& clip, const std::vector<Segment>& segments) {
    int frames = 1;
    for (const Segment& s : segments) frames = std::max(frames, s.end);
    clip.frames.resize(static_cast<std::size_t>(frames));
    clip.frames[0].stop = true;
    KeyTrack keys;
    keys.show(1, 1, {});
    keys.caption(1, clip.art.caption);
    for (const Segment& s : segments) {
        clip.labels[s.label] = s.start;
        addCue(clip, s.end, s.entry ? "FINISHED_INTRO" : "FINISHED_OUTRO", true);
        animateSegment(keys, s);
    }
    clip.artKeys = keys.sorted();
}

/// A scene's own elements: segments are the shorthand's, timeline elements go to the scene,
/// children to its "bg".
void readSceneElements(const ElementReader& r, ClipBuilder& scene, ClipBuilder& bg) {
    for (pugi::xml_node node : r.node().children()) {
        std::string_view name = node.name();
        if (node.type() == pugi::node_pcdata) r.fail("text is not allowed inside <scene>");
        if (node.type() != pugi::node_element || name == "entry" || name == "exit") continue;
        if (name == "art") {
            r.at(node).fail("a scene is drawn by its area; give fill or caption on <scene>");
        } else if (!scene.readTimelineElement(node) && !bg.readChildElement(node)) {
            r.at(node).fail("unknown element <" + std::string(name) + ">");
        }
    }
}

// ---- cutscenes ----

std::vector<int> subtitleFrames(const ElementReader& r, int end) {
    if (r.has("subtitleFrames")) {
        if (r.has("subtitles")) r.fail("give either subtitles or subtitleFrames, not both");
        return r.integers("subtitleFrames");
    }
    int count = r.integer("subtitles", 0);
    if (count <= 0) return {};
    int first = r.requiredInteger("firstSubtitle");
    // Without a last cue the lines are spread evenly up to the end of the body.
    int last = r.integer("lastSubtitle", first + (end - first) * (count - 1) / count);
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(count == 1 ? first : first + (last - first) * i / (count - 1));
    }
    return frames;
}

struct MovieFrames {
    int intro;
    int end;
    int outroEnd;
};

bool checkMovieFrames(const ElementReader& r, const MovieFrames& m) {
    if (m.intro < 2) r.fail("intro " + std::to_string(m.intro) + " must come after frame 1");
    if (m.end <= m.intro) {
        r.fail("end " + std::to_string(m.end) + " must come after intro " +
               std::to_string(m.intro));
    }
    if (m.outroEnd <= m.end) {
        r.fail("outroEnd " + std::to_string(m.outroEnd) + " must come after end " +
               std::to_string(m.end));
    }
    if (m.outroEnd > kMostMovieFrames) {
        r.fail("outroEnd " + std::to_string(m.outroEnd) + " is beyond the " +
               std::to_string(kMostMovieFrames) + " frames a clip may have");
    }
    return m.intro >= 2 && m.end > m.intro && m.outroEnd > m.end && m.outroEnd <= kMostMovieFrames;
}

/// The keys of a cutscene: it fades in over its entry and out over its exit, and its caption
/// tells which subtitle line is being spoken (and no label names).
std::vector<ArtKey> movieKeys(const std::string& name, const MovieFrames& m,
                              const std::vector<int>& subtitles) {
    const std::string dot = " \xC2\xB7 ";
    KeyTrack keys;
    keys.show(1, 1, {});
    keys.caption(1, name);
    keys.show(2, 0, {});
    keys.show(m.intro, 1, {});
    for (std::size_t i = 0; i < subtitles.size(); ++i) {
        keys.caption(subtitles[i], name + dot + "line " + std::to_string(i + 1) + "/" +
                                       std::to_string(subtitles.size()));
    }
    keys.caption(m.end, name);
    keys.show(m.end + 1, 1, {});
    keys.show(m.outroEnd, 0, {});
    return keys.sorted();
}

void layOutMovie(ClipDefinition& clip, const ElementReader& r, const MovieFrames& m,
                 std::vector<int> subtitles) {
    clip.frames.resize(static_cast<std::size_t>(m.outroEnd));
    clip.frames[0].stop = true;
    clip.labels["INTRO"] = 2;
    clip.labels["OUTRO"] = m.end + 1;
    addCue(clip, m.intro, "FINISHED_INTRO", r.boolean("introStop", false));
    std::erase_if(subtitles, [&](int frame) {
        if (frame >= 2 && frame <= m.end) return false;
        r.fail("subtitle cue at frame " + std::to_string(frame) + " lies outside 2.." +
               std::to_string(m.end));
        return true;
    });
    for (int frame : subtitles) addCue(clip, frame, "UPDATE_SUBTITLE", false);
    if (r.boolean("complete", true)) addCue(clip, m.end, "MOVIE_COMPLETE", true);
    addCue(clip, m.outroEnd, "FINISHED_OUTRO", true);
    clip.artKeys = movieKeys(clip.art.caption, m, subtitles);
}

ChildDefinition skipButton(const AreaStyle& style) {
    ChildDefinition skip;
    skip.name = "skipBtn";
    skip.kind = ChildKind::Button;
    // Top right: the subtitle band runs along the bottom edge of a cutscene.
    skip.rect = {490, 12, 96, 36};
    skip.art.rect = {0, 0, skip.rect.w, skip.rect.h};
    skip.art.fill = style.buttonFill;
    skip.art.stroke = style.buttonStroke;
    skip.art.caption = "skip";
    skip.art.captionColor = style.labelColor;
    skip.art.captionSize = 14;
    return skip;
}

}  // namespace

namespace {

// Names the clip and draws its backdrop in the look of its area; returns that look.
const AreaStyle* startClip(const ElementReader& r, LibraryContext& context, ClipDefinition& clip) {
    clip.className = r.text("class");
    const AreaStyle* style = context.area(r.required("area"), r);
    static const AreaStyle kFallback;
    if (!style) style = &kFallback;
    clip.art = backdrop(r, *style, clip.className);
    return style;
}

}  // namespace

LibraryShorthands ClipShorthands::forGame() {
    LibraryShorthands shorthands;
    shorthands.byElement["scene"] = &ClipShorthands::expandScene;
    shorthands.byElement["movie"] = &ClipShorthands::expandMovie;
    return shorthands;
}

ClipDefinition ClipShorthands::expandScene(const ElementReader& element, LibraryContext& context) {
    element.allowOnly({"class", "area", "pairs", "caption", "fill"});
    const ElementReader& r = element;
    ClipDefinition clip;
    const AreaStyle* style = startClip(r, context, clip);
    std::vector<Segment> segments = sceneSegments(r);
    if (!placeSegments(r, segments)) segments.clear();
    layOutScene(clip, segments);

    ClipDefinition bg;
    bg.className = clip.className + ".bg";
    bg.frames.resize(1);
    ElementReader bgOwner(r.source(), r.node(), "clip " + bg.className, r.errors());
    ClipBuilder sceneBuilder(clip, r, context);
    ClipBuilder bgBuilder(bg, bgOwner, context, style);
    readSceneElements(r, sceneBuilder, bgBuilder);
    sceneBuilder.finish();
    bgBuilder.finish();

    ChildDefinition bgChild;
    bgChild.name = "bg";
    bgChild.kind = ChildKind::Clip;
    bgChild.className = bg.className;
    bgChild.rect = kLibraryStage;
    clip.children.insert(clip.children.begin(), std::move(bgChild));
    context.addNestedClass(std::move(bg), bgOwner);
    return clip;
}

ClipDefinition ClipShorthands::expandMovie(const ElementReader& element, LibraryContext& context) {
    element.allowOnly({"class", "area", "caption", "fill", "intro", "introStop", "end", "complete",
                       "outroEnd", "subtitles", "firstSubtitle", "lastSubtitle", "subtitleFrames",
                       "skip"});
    const ElementReader& r = element;
    ClipDefinition clip;
    const AreaStyle* style = startClip(r, context, clip);
    if (!r.has("end")) {
        r.fail("<movie> needs end, the frame where the body stops");
        clip.frames.resize(1);
        return clip;
    }
    MovieFrames m{r.integer("intro", 14), r.integer("end", 0), 0};
    m.outroEnd = r.integer("outroEnd", m.end + 2);
    if (!checkMovieFrames(r, m)) {
        clip.frames.resize(1);
        return clip;
    }
    layOutMovie(clip, r, m, subtitleFrames(r, m.end));
    if (r.boolean("skip", true)) clip.children.push_back(skipButton(*style));
    ClipBuilder builder(clip, r, context, style);
    builder.readAll();
    builder.finish();
    return clip;
}
