/*
 * Tests the loader of the clip library, from the XML shorthands to the faults it reports, and then
 * the game's own data. Small helpers read a loaded clip as the player would: they list stops and
 * cues, play from a frame until a stop, and blend the art keys around a frame. The LibraryFiles
 * tests write XML and picture files into a temporary directory of their own, load it and compare
 * the clips or the error message. The GameLibrary tests load the real assets once per suite and
 * hold the classes found there to common rules.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "utils/ClipShorthands.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---- reading a clip the way the runtime plays it ----

std::vector<int> stopFrames(const ClipDefinition& clip) {
    // Frames are numbered from 1 while the vector counts from 0, so frame f sits at index f - 1;
    // playFrom makes the same shift. The result is ascending, which lets tests compare it with a
    // sorted list.
    std::vector<int> frames;
    for (int f = 1; f <= clip.frameCount(); ++f) {
        if (clip.frames[static_cast<std::size_t>(f - 1)].stop) frames.push_back(f);
    }
    return frames;
}

std::vector<int> cueFrames(const ClipDefinition& clip, const std::string& cue) {
    std::vector<int> frames;
    for (int f = 1; f <= clip.frameCount(); ++f) {
        const auto& cues = clip.frames[static_cast<std::size_t>(f - 1)].cues;
        if (std::find(cues.begin(), cues.end(), cue) != cues.end()) frames.push_back(f);
    }
    return frames;
}

/// What a jump to a frame followed by play does until the clip stops by itself.
struct PlayRun {
    int stoppedAt = 0;  // 0: it never stops
    std::vector<std::string> cues;
    // Says nothing of when the cue came: a cue on any frame passed, the stopping frame included,
    // counts as heard.
    bool heard(const std::string& cue) const {
        return std::find(cues.begin(), cues.end(), cue) != cues.end();
    }
};

// A clip that has passed every one of its frames without a stop plays on for ever.
PlayRun playFrom(const ClipDefinition& clip, int frame) {
    PlayRun run;
    // The loop visits frameCount + 1 frames, one more than needed to see each once. From frame 2
    // of a three-frame clip without stops it passes 2, 3, 1 and 2 again, then gives up with
    // stoppedAt still 0. The caller must pass a frame within the clip, since it is used directly
    // as an index.
    for (int step = 0; step <= clip.frameCount(); ++step) {
        const FrameDefinition& f = clip.frames[static_cast<std::size_t>(frame - 1)];
        // Cues are taken before the stop is looked at, so those on the stopping frame are part of
        // the run; an exit's FINISHED_OUTRO sits there.
        run.cues.insert(run.cues.end(), f.cues.begin(), f.cues.end());
        if (f.stop) {
            run.stoppedAt = frame;
            return run;
        }
        frame = frame == clip.frameCount() ? 1 : frame + 1;
    }
    return run;
}

/// The opacity and offset of the clip's own layer on a frame, gliding between keys.
struct Look {
    float alpha = 1, dx = 0, dy = 0;
    bool operator!=(const Look& o) const { return alpha != o.alpha || dx != o.dx || dy != o.dy; }
};

// Finds the value of one property on a frame from the keys around it. What get returns is tested
// like an optional, and a key that leaves the property unset is skipped, so alpha may glide from
// frame 2 to 11 past a key that sets only dx. The early break needs artKeys in ascending frame
// order.
template <typename Get>
float glide(const ClipDefinition& clip, int frame, float fallback, Get get) {
    const ArtKey* before = nullptr;
    const ArtKey* after = nullptr;
    for (const ArtKey& k : clip.artKeys) {
        if (!get(k)) continue;
        if (k.frame <= frame) {
            before = &k;
        } else {
            after = &k;
            break;
        }
    }
    // Before the first key that sets the property the fallback holds, with no glide towards that
    // key; after the last such key its value stays.
    if (!before) return fallback;
    if (!after) return *get(*before);
    // The differences are turned to float before the division, which keeps the fraction. With
    // alpha 1 on frame 12 and 0 on frame 22, frame 17 gives t = 5 / 10 and alpha 0.5. The divisor
    // cannot be 0, because before->frame <= frame < after->frame.
    float t = float(frame - before->frame) / float(after->frame - before->frame);
    return *get(*before) + (*get(*after) - *get(*before)) * t;
}

Look lookAt(const ClipDefinition& clip, int frame) {
    // A clip without keys is fully opaque and in place, hence 1 for alpha and 0 for the offsets.
    return {glide(clip, frame, 1, [](const ArtKey& k) { return k.alpha; }),
            glide(clip, frame, 0, [](const ArtKey& k) { return k.dx; }),
            glide(clip, frame, 0, [](const ArtKey& k) { return k.dy; })};
}

std::map<std::string, int> labelsOf(const ClipDefinition& clip) {
    return {clip.labels.begin(), clip.labels.end()};
}

const ChildDefinition* childNamed(const ClipDefinition& clip, const std::string& name) {
    // Returns the first child of the name; later ones that share it on other frames are not
    // reached. The pointer points into clip.children, so it is good only while the clip lives.
    for (const ChildDefinition& c : clip.children) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// ---- a library written to a directory of its own ----

const char* const kAreas = R"(<library>
  <area name="house" fill="#7a5534" buttonFill="#e9cc9c" itemFill="#f39c4a" labelColor="#1c1006"/>
</library>)";

// The arrow class lives in a file that is read after the scenes that use it.
const char* const kWidgets = R"(<library>
  <clip class="NavigateButton" frames="1">
    <art x="0" y="0" w="64" h="48" fill="#ffd23f" stroke="#1a1a1a" shape="arrow-right"/>
  </clip>
</library>)";

class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterised tests contain slashes, as in
        // Pairs/SceneShorthand.ExpandsToTheProtocolFrames/pairs1, and each would otherwise start a
        // subdirectory.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and the test name together keep tests that run at the same time out of
        // each other's files.
        root_ = fs::temp_directory_path() /
                ("asset-library-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "library");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& relative, const std::string& text) {
        fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and load sees all of it. An existing file is replaced, which the test of deep
        // nesting relies on when it writes deep.xml three times.
        std::ofstream(file, std::ios::binary) << text;
    }
    void writeLibrary(const std::string& file, const std::string& body) {
        write("library/" + file, "<library>\n" + body + "\n</library>\n");
    }
    void writeStandardFiles() {
        write("library/areas.xml", kAreas);
        write("library/widgets.xml", kWidgets);
    }

    Result<AssetLibrary> load() const { return AssetLibrary::load(root_, ClipShorthands::forGame()); }

    /// The loaded library; a failed load fails the test with the loader's own message.
    AssetLibrary loaded() const {
        auto result = load();
        // ADD_FAILURE records the fault but does not leave the caller, who goes on with an empty
        // library and so must still check what find returns.
        if (!result) {
            ADD_FAILURE() << result.error().message;
            return AssetLibrary{};
        }
        return std::move(result).value();
    }

    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    fs::path root_;
};

// ---- the scene shorthand ----

struct StandardLayout {
    // Each pair adds an entry and an exit of ten frames after the resting frame 1, so n pairs take
    // 20n + 1 frames. Pair k enters on 20k - 18 to 20k - 9 and leaves on 20k - 8 to 20k + 1; for k
    // = 2 that is 22 to 31 and 32 to 41. The rows below spell these numbers out rather than
    // compute them.
    int pairs;
    int frames;
    std::vector<int> stops;
    std::vector<int> introEnds;
    std::vector<int> outroEnds;
    std::map<std::string, int> labels;
};

// GoogleTest finds this by its argument type and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const StandardLayout& l, std::ostream* os) { *os << l.pairs << " pairs"; }

class SceneShorthand : public LibraryFiles, public ::testing::WithParamInterface<StandardLayout> {};

TEST_P(SceneShorthand, ExpandsToTheProtocolFrames) {
    const StandardLayout& want = GetParam();
    writeStandardFiles();
    writeLibrary("house.xml", "<scene class=\"AssetHouse01\" area=\"house\" pairs=\"" +
                                  std::to_string(want.pairs) + "\"/>");
    // The library is a temporary that is gone after this line, so the test needs the shared
    // pointer from find to keep the clip alive by itself.
    auto clip = loaded().find("AssetHouse01");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), want.frames);
    EXPECT_EQ(stopFrames(*clip), want.stops);
    EXPECT_EQ(cueFrames(*clip, "FINISHED_INTRO"), want.introEnds);
    EXPECT_EQ(cueFrames(*clip, "FINISHED_OUTRO"), want.outroEnds);
    EXPECT_EQ(labelsOf(*clip), want.labels);
}

// clang-format off: one row per layout reads better than one value per line.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SceneShorthand,
    ::testing::Values(
        StandardLayout{1, 21, {1, 11, 21}, {11}, {21}, {{"INTRO1", 2}, {"OUTRO1", 12}}},
        StandardLayout{2,
                       41,
                       {1, 11, 21, 31, 41},
                       {11, 31},
                       {21, 41},
                       {{"INTRO1", 2}, {"OUTRO1", 12}, {"INTRO2", 22}, {"OUTRO2", 32}}},
        StandardLayout{3,
                       61,
                       {1, 11, 21, 31, 41, 51, 61},
                       {11, 31, 51},
                       {21, 41, 61},
                       {{"INTRO1", 2},
                        {"OUTRO1", 12},
                        {"INTRO2", 22},
                        {"OUTRO2", 32},
                        {"INTRO3", 42},
                        {"OUTRO3", 52}}},
        StandardLayout{4,
                       81,
                       {1, 11, 21, 31, 41, 51, 61, 71, 81},
                       {11, 31, 51, 71},
                       {21, 41, 61, 81},
                       {{"INTRO1", 2},
                        {"OUTRO1", 12},
                        {"INTRO2", 22},
                        {"OUTRO2", 32},
                        {"INTRO3", 42},
                        {"OUTRO3", 52},
                        {"INTRO4", 62},
                        {"OUTRO4", 72}}}),
    [](const auto& info) { return "pairs" + std::to_string(info.param.pairs); });
// clang-format on

TEST_F(LibraryFiles, SceneHotspotsLiveInBgAndLookLikeTheirKind) {
    writeStandardFiles();
    writeLibrary("house.xml", R"(<scene class="AssetHouse01" area="house" pairs="1">
    <button name="door1Btn" x="120" y="100" w="90" h="160"/>
    <button name="btn02" class="NavigateButton" dir="left" x="16" y="180"/>
    <clip name="dog" x="340" y="220" w="110" h="70"/>
  </scene>)");
    AssetLibrary library = loaded();
    auto scene = library.find("AssetHouse01");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->art.fill, (Color{0x7a, 0x55, 0x34, 255}))
        << "the area's colour, from the data";
    EXPECT_EQ(scene->art.caption, "House01");
    // The scene holds nothing but bg, and the hotspots sit in the class that bg names. That is why
    // the test looks up a second clip before it reads them.
    ASSERT_EQ(scene->children.size(), 1u);
    const ChildDefinition& bg = scene->children[0];
    EXPECT_EQ(bg.name, "bg");
    EXPECT_EQ(bg.kind, ChildKind::Clip);
    EXPECT_EQ(bg.rect.w, 600);
    EXPECT_EQ(bg.rect.h, 400);

    auto hotspots = library.find(bg.className);
    ASSERT_TRUE(hotspots) << bg.className;
    const ChildDefinition* door = childNamed(*hotspots, "door1Btn");
    const ChildDefinition* arrow = childNamed(*hotspots, "btn02");
    const ChildDefinition* dog = childNamed(*hotspots, "dog");
    ASSERT_TRUE(door && arrow && dog);
    EXPECT_EQ(door->kind, ChildKind::Button);
    EXPECT_EQ(door->art.caption, "door1Btn");
    EXPECT_EQ(door->art.fill, (Color{0xe9, 0xcc, 0x9c, 255}));
    // The arrow takes size and colours from its class, and points where dir says.
    EXPECT_EQ(arrow->className, "NavigateButton");
    EXPECT_EQ(arrow->art.shape, "arrow-left");
    EXPECT_EQ(arrow->art.fill, (Color{0xff, 0xd2, 0x3f, 255}));
    EXPECT_EQ(arrow->rect.w, 64);
    EXPECT_EQ(arrow->rect.h, 48);
    EXPECT_EQ(arrow->art.caption, "btn02");
    EXPECT_EQ(dog->kind, ChildKind::Clip);
    EXPECT_EQ(dog->art.shape, "ellipse");
    EXPECT_EQ(dog->art.fill, (Color{0xf3, 0x9c, 0x4a, 255}));
}

TEST_F(LibraryFiles, SceneFadesAndSlidesOverEverySegment) {
    writeStandardFiles();
    writeLibrary("house.xml", R"(<scene class="AssetHouse02" area="house" pairs="2"/>)");
    auto clip = loaded().find("AssetHouse02");
    ASSERT_TRUE(clip);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE("pair " + std::to_string(k));
        // For k = 1 the four frames are 2, 11, 12 and 21, for k = 2 they are 22, 31, 32 and 41:
        // first and last frame of the entry, then of the exit.
        EXPECT_EQ(lookAt(*clip, 20 * k - 18).alpha, 0) << "entry starts unseen";
        EXPECT_NE(lookAt(*clip, 20 * k - 18).dx, 0) << "and off to one side";
        EXPECT_EQ(lookAt(*clip, 20 * k - 9).alpha, 1) << "entry ends in place";
        EXPECT_EQ(lookAt(*clip, 20 * k - 9).dx, 0);
        EXPECT_EQ(lookAt(*clip, 20 * k - 8).alpha, 1) << "exit starts in place";
        EXPECT_EQ(lookAt(*clip, 20 * k + 1).alpha, 0) << "exit ends gone";
    }
    // Frame 17 lies inside the first exit, 12 to 21, so a value strictly between 0 and 1 shows
    // that the fade glides and does not jump.
    float midExit = lookAt(*clip, 17).alpha;
    EXPECT_GT(midExit, 0);
    EXPECT_LT(midExit, 1);
    // Entries by different ids come from different sides, so a tester sees which one played.
    EXPECT_NE(lookAt(*clip, 2), lookAt(*clip, 22));
}

struct ExceptionalLayout {
    const char* name;
    // The elements placed inside the scene. The segments give their ends only, and each starts
    // right after the one before: in firstPlace INTRO takes 2 to 3 and INTRO1 4 to 13. The first
    // starts on 2, since frame 1 is the resting frame. Only the row named gap differs, where
    // OUTRO1 starts on 12 though INTRO1 ends on 10.
    const char* segments;
    int frames;
    std::vector<int> introEnds;
    std::vector<int> outroEnds;
    std::map<std::string, int> labels;
};

void PrintTo(const ExceptionalLayout& l, std::ostream* os) { *os << l.name; }

class ExceptionalScene : public LibraryFiles,
                         public ::testing::WithParamInterface<ExceptionalLayout> {};

TEST_P(ExceptionalScene, SegmentsEndWhereTheyAreToldTo) {
    const ExceptionalLayout& want = GetParam();
    writeStandardFiles();
    writeLibrary("scene.xml", std::string("<scene class=\"AssetOdd\" area=\"house\">") +
                                  want.segments + "</scene>");
    auto clip = loaded().find("AssetOdd");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), want.frames);
    EXPECT_EQ(cueFrames(*clip, "FINISHED_INTRO"), want.introEnds);
    EXPECT_EQ(cueFrames(*clip, "FINISHED_OUTRO"), want.outroEnds);
    EXPECT_EQ(labelsOf(*clip), want.labels);
    // The stops are not listed per layout but derived: each segment end stops, and so does frame
    // 1. For shortExit 10, 19 and 1 sort to 1, 10, 19, the order in which stopFrames reports.
    std::vector<int> stops = want.introEnds;
    stops.insert(stops.end(), want.outroEnds.begin(), want.outroEnds.end());
    stops.push_back(1);
    std::sort(stops.begin(), stops.end());
    EXPECT_EQ(stopFrames(*clip), stops);
    // Whatever the layout, the frame-17 fallback must end in an exit.
    PlayRun fallback = playFrom(*clip, 17);
    // In firstPlace frame 17 falls in OUTRO1, 14 to 23, and the run stops on 23; in shortExit it
    // stops on 19. Hearing FINISHED_INTRO as well would mean the run had passed through the end of
    // an entry.
    EXPECT_TRUE(fallback.heard("FINISHED_OUTRO"));
    EXPECT_FALSE(fallback.heard("FINISHED_INTRO"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layouts, ExceptionalScene,
    ::testing::Values(
        // The first place of a new game: a short plain entry from the introduction.
        ExceptionalLayout{"firstPlace",
                          R"(<entry label="INTRO" end="3"/><entry label="INTRO1" end="13"/>
                             <exit label="OUTRO1" end="23"/><entry label="INTRO2" end="33"/>
                             <exit label="OUTRO2" end="43"/>)",
                          43, {3, 13, 33}, {23, 43},
                          {{"INTRO", 2}, {"INTRO1", 4}, {"OUTRO1", 14}, {"INTRO2", 24},
                           {"OUTRO2", 34}}},
        ExceptionalLayout{"shortExit",
                          R"(<entry label="INTRO1" end="10"/><exit label="OUTRO1" end="19"/>)",
                          19, {10}, {19}, {{"INTRO1", 2}, {"OUTRO1", 11}}},
        // A spare frame 11 between entry and exit: the exit keeps to ten frames.
        ExceptionalLayout{"gap",
                          R"(<entry label="INTRO1" end="10"/><exit label="OUTRO1" end="21"/>)",
                          21, {10}, {21}, {{"INTRO1", 2}, {"OUTRO1", 12}}},
        // A plain OUTRO for the restart, on the same frame as the first numbered exit.
        ExceptionalLayout{"plainOutro",
                          R"(<entry label="INTRO1" end="11"/><exit label="OUTRO1" end="21"/>
                             <label name="OUTRO" at="OUTRO1"/>)",
                          21, {11}, {21}, {{"INTRO1", 2}, {"OUTRO1", 12}, {"OUTRO", 12}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- the cutscene shorthand ----

TEST_F(LibraryFiles, MovieExpandsToTheCutsceneLayout) {
    writeStandardFiles();
    writeLibrary("movies.xml", R"(
  <movie class="AssetDogShowMovie" area="house" intro="14" end="105"/>
  <movie class="AssetTalk" area="house" intro="14" end="893"
         subtitles="9" firstSubtitle="80" lastSubtitle="786"/>
  <movie class="AssetEarly" area="house" intro="39" end="200" subtitleFrames="15 39" skip="false"/>
  <movie class="AssetRide" area="house" intro="12" introStop="true" end="71" outroEnd="93">
    <stop frame="33"/><cue frame="33" name="ARRIVED"/>
    <stop frame="54"/><cue frame="54" name="ARRIVED"/>
  </movie>)");
    AssetLibrary library = loaded();

    auto dog = library.find("AssetDogShowMovie");
    ASSERT_TRUE(dog);
    // With no outroEnd the outro takes two frames after end, 106 and 107.
    EXPECT_EQ(dog->frameCount(), 107);
    EXPECT_EQ(stopFrames(*dog), (std::vector<int>{1, 105, 107}));
    // Frame 14 carries the cue but is not among the stops above, so the movie announces its entry
    // and plays on to 105.
    EXPECT_EQ(cueFrames(*dog, "FINISHED_INTRO"), std::vector<int>{14});
    EXPECT_EQ(cueFrames(*dog, "MOVIE_COMPLETE"), std::vector<int>{105});
    EXPECT_EQ(cueFrames(*dog, "FINISHED_OUTRO"), std::vector<int>{107});
    EXPECT_EQ(labelsOf(*dog), (std::map<std::string, int>{{"INTRO", 2}, {"OUTRO", 106}}));
    const ChildDefinition* skip = childNamed(*dog, "skipBtn");
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->kind, ChildKind::Button);

    auto talk = library.find("AssetTalk");
    ASSERT_TRUE(talk);
    std::vector<int> lines = cueFrames(*talk, "UPDATE_SUBTITLE");
    // Nine cues over 80 to 786 lie 706 / 8 = 88.25 frames apart, not a whole number. The test
    // therefore fixes the two ends and asks only for rising, distinct frames between them.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.front(), 80);
    EXPECT_EQ(lines.back(), 786);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(std::set<int>(lines.begin(), lines.end()).size(), 9u) << "one frame per line";

    auto early = library.find("AssetEarly");
    ASSERT_TRUE(early);
    EXPECT_EQ(cueFrames(*early, "UPDATE_SUBTITLE"), (std::vector<int>{15, 39}));
    EXPECT_EQ(cueFrames(*early, "FINISHED_INTRO"), std::vector<int>{39});
    EXPECT_FALSE(childNamed(*early, "skipBtn"));

    auto ride = library.find("AssetRide");
    ASSERT_TRUE(ride);
    // introStop adds the stop on 12, which the dog movie lacks at the end of its intro, the two
    // stop elements add 33 and 54, and outroEnd moves the last frame to 93.
    EXPECT_EQ(stopFrames(*ride), (std::vector<int>{1, 12, 33, 54, 71, 93}));
    EXPECT_EQ(cueFrames(*ride, "ARRIVED"), (std::vector<int>{33, 54}));
    EXPECT_EQ(labelsOf(*ride).at("OUTRO"), 72);
}

// ---- the plain form ----

TEST_F(LibraryFiles, NestedTimelinesBecomeClassesOfTheirOwner) {
    writeLibrary("screens.xml", R"(<clip class="AssetStart" frames="3">
    <clip name="title" x="150" y="40" w="300" h="80" frames="2" caption="cn title">
      <label name="cn" frame="1"/><label name="en" frame="2"/>
      <stop frame="1"/><stop frame="2"/>
      <key frame="2" caption="en title"/>
    </clip>
  </clip>)");
    AssetLibrary library = loaded();
    auto start = library.find("AssetStart");
    ASSERT_TRUE(start);
    const ChildDefinition* title = childNamed(*start, "title");
    ASSERT_TRUE(title);
    // An inline clip with frames of its own gets a class named after owner and child, and the
    // child then refers to it like any other class.
    EXPECT_EQ(title->className, "AssetStart.title");
    auto titleClass = library.find(title->className);
    ASSERT_TRUE(titleClass);
    EXPECT_EQ(labelsOf(*titleClass), (std::map<std::string, int>{{"cn", 1}, {"en", 2}}));
    // The caption attribute is the look from the start, and the key replaces it from frame 2 on;
    // the two are kept apart as art and artKeys.
    EXPECT_EQ(titleClass->art.caption, "cn title");
    EXPECT_EQ(titleClass->art.rect.w, 300);
    ASSERT_EQ(titleClass->artKeys.size(), 1u);
    EXPECT_EQ(titleClass->artKeys[0].caption, "en title");
}

TEST_F(LibraryFiles, ChildrenOfOneNameMayShareANameOnlyOnSeparateFrames) {
    writeLibrary("link.xml", R"(<clip class="AssetLink" frames="3">
    <text name="labelText" lastFrame="2" color="#ffffff"/>
    <text name="labelText" firstFrame="3" color="#808080"/>
  </clip>)");
    auto link = loaded().find("AssetLink");
    ASSERT_TRUE(link);
    // The first text ends on frame 2 and the second starts on 3, so they never exist together. A
    // shared frame would be the fault that twoChildrenOfOneName expects below.
    EXPECT_EQ(link->children.size(), 2u);
}

// ---- faults of the data ----

struct Fault {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::map<std::string, std::string> files;  // file name in library/ -> whole text
    std::string where;                         // "file:line"
    std::string what;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class MalformedLibrary : public LibraryFiles, public ::testing::WithParamInterface<Fault> {};

TEST_P(MalformedLibrary, FailsNamingFileLineAndFault) {
    const Fault& fault = GetParam();
    writeStandardFiles();
    // The texts go in raw, without the wrapper of writeLibrary, since some faults concern the root
    // element itself and the line numbers are those of the literal.
    for (const auto& [file, text] : fault.files) write("library/" + file, text);
    auto result = load();
    ASSERT_FALSE(result.ok()) << "a faulty library must not load";
    const std::string& message = result.error().message;
    EXPECT_NE(message.find(path("library/" + fault.where) + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(fault.what), std::string::npos) << message;
}

std::map<std::string, std::string> one(const std::string& file, const std::string& text) {
    return {{file, text}};
}

// Each fault sits on a known line of its file; most clips are written on one line so that the
// faulty element is on line 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedLibrary,
    ::testing::Values(
        Fault{"notXml", one("bad.xml", R"(<library>
<clip class="A" frames="2">
</library>)"),
              "bad.xml:3", "malformed XML"},
        Fault{"wrongRoot", one("bad.xml", R"(
<clips/>)"),
              "bad.xml:2", "must be <library>"},
        Fault{"labelBeyondLastFrame", one("house.xml", R"(<library>
  <clip class="AssetHouse01" frames="41">
    <label name="INTRO1" frame="45"/>
  </clip>
</library>)"),
              "house.xml:3",
              "clip AssetHouse01: label INTRO1 points at frame 45 beyond the last frame 41"},
        Fault{"stopBeforeFirstFrame", one("a.xml", R"(<library><clip class="A" frames="4">
<stop frame="0"/></clip></library>)"),
              "a.xml:2", "frames count from 1"},
        Fault{"cueBeyondLastFrame", one("a.xml", R"(<library><clip class="A" frames="4">

<cue frame="5" name="X"/></clip></library>)"),
              "a.xml:3", "cue X points at frame 5 beyond the last frame 4"},
        Fault{"keyBeyondLastFrame", one("a.xml", R"(<library><clip class="A" frames="4">
<key frame="9" alpha="0"/></clip></library>)"),
              "a.xml:2", "key points at frame 9"},
        Fault{"spanBeyondLastFrame", one("a.xml", R"(<library><clip class="A" frames="3">
<button name="b" lastFrame="9"/></clip></library>)"),
              "a.xml:2", "button b: lastFrame points at frame 9 beyond the last frame 3"},
        Fault{"unknownChildKind", one("a.xml", R"(<library><clip class="A" frames="1">
<sprite name="s"/></clip></library>)"),
              "a.xml:2", "unknown element <sprite>"},
        Fault{"unknownTopElement", one("a.xml", R"(<library>
<scenery class="A"/></library>)"),
              "a.xml:2", "unknown element <scenery>"},
        Fault{"misspeltAttribute", one("a.xml", R"(<library><clip class="A" frames="3">
<stop frmae="2"/></clip></library>)"),
              "a.xml:2", "has no attribute frmae"},
        Fault{"repeatedAttribute", one("a.xml", R"(<library><clip class="A" frames="3">
<stop frame="2" frame="3"/></clip></library>)"),
              "a.xml:2", "attribute frame is given twice"},
        Fault{"badColour", one("a.xml", R"(<library><clip class="A" frames="1">
<art w="9" h="9" fill="#12345"/></clip></library>)"),
              "a.xml:2", "fill \"#12345\" is not a colour"},
        Fault{"badNumber", one("a.xml", R"(<library>
<clip class="A" frames="3x"/></library>)"),
              "a.xml:2", "frames \"3x\" is not a whole number"},
        Fault{"alphaOutOfRange", one("a.xml", R"(<library><clip class="A" frames="2">
<key frame="2" alpha="2"/></clip></library>)"),
              "a.xml:2", "alpha must lie in 0..1"},
        Fault{"duplicateClassAcrossFiles",
              {{"a.xml", R"(<library>
<clip class="A" frames="1"/></library>)"},
               {"b.xml", R"(<library>

<clip class="A" frames="2"/></library>)"}},
              "b.xml:3",
              "class A is defined twice; first at "},
        Fault{"missingChildClass", one("a.xml", R"(<library><clip class="A" frames="1">
<clip name="c" class="Missing"/></clip></library>)"),
              "a.xml:2", "clip A: clip c: class Missing is not in the library"},
        Fault{
            "classContainsItself",
            {{"a.xml",
              R"(<library><clip class="A" frames="1"><clip name="b" class="B"/></clip></library>)"},
             {"b.xml", R"(<library><clip class="B" frames="1">
<clip name="a" class="A"/></clip></library>)"}},
            "b.xml:2",
            "class A contains itself"},
        Fault{"twoChildrenOfOneName",
              one("a.xml", R"(<library><clip class="A" frames="3"><button name="b"/>
<button name="b" firstFrame="3"/></clip></library>)"),
              "a.xml:2", "two children named b exist on the same frames"},
        Fault{"labelAtMissingLabel", one("a.xml", R"(<library><clip class="A" frames="3">
<label name="OUTRO" at="OUTRO1"/></clip></library>)"),
              "a.xml:2", "which the clip lacks"},
        Fault{"unknownArea", one("a.xml", R"(<library>
<scene class="AssetX" area="moon" pairs="1"/></library>)"),
              "a.xml:2", "area moon is not defined"},
        Fault{"pairsAndSegments", one("a.xml", R"(<library>
<scene class="AssetX" area="house" pairs="1"><entry label="INTRO1" end="11"/></scene></library>)"),
              "a.xml:2", "either pairs or <entry>/<exit>"},
        Fault{"segmentTooLong", one("a.xml", R"(<library><scene class="AssetX" area="house">
<entry label="INTRO1" start="2" end="14"/></scene></library>)"),
              "a.xml:2", "segment INTRO1 lasts 13 frames"},
        Fault{"segmentsOverlap", one("a.xml", R"(<library><scene class="AssetX" area="house">
<entry label="INTRO1" end="11"/>
<exit label="OUTRO1" start="9" end="15"/></scene></library>)"),
              "a.xml:3", "segment OUTRO1 starts at frame 9, not after frame 11"},
        Fault{"entryWithExitLabel", one("a.xml", R"(<library><scene class="AssetX" area="house">
<entry label="OUTRO1" end="11"/></scene></library>)"),
              "a.xml:2", "must be INTRO or followed by 1 to 5"},
        Fault{"subtitleAfterTheEnd", one("a.xml", R"(<library>
<movie class="AssetM" area="house" end="50" subtitleFrames="20 60"/></library>)"),
              "a.xml:2", "subtitle cue at frame 60 lies outside 2..50"},
        Fault{"arrowWithoutDirection", one("a.xml", R"(<library><clip class="A" frames="1">
<button name="b" dir="west"/></clip></library>)"),
              "a.xml:2", "dir \"west\" is not left, right, up or down"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryFiles, ReportsTheFaultsOfAllFilesAtOnce) {
    // Two faults of different kinds: one shows within a.xml alone, the other only once the class
    // names of the whole library are known. The load has to gather both, so neither may end it
    // early.
    writeLibrary("a.xml", "<clip class=\"A\" frames=\"2\"><stop frame=\"3\"/></clip>");
    writeLibrary("b.xml",
                 "<clip class=\"B\" frames=\"1\"><clip name=\"c\" class=\"Nowhere\"/></clip>");
    auto result = load();
    ASSERT_FALSE(result.ok());
    const std::string& message = result.error().message;
    EXPECT_NE(message.find(path("library/a.xml") + ":2: clip A: stop points at frame 3"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(path("library/b.xml") + ":2: clip B: clip c: class Nowhere"),
              std::string::npos)
        << message;
}

// Clips nested thousands deep would overflow the stack of the reader or of the game building
// them; the load fails instead, naming the file and line where the nesting goes too deep.
TEST_F(LibraryFiles, ClipsNestedTooDeepFailTheLoadNamingWhere) {
    constexpr int kLevels = 5000;
    std::string nested = "<clip class=\"Deep\" frames=\"1\">\n";
    for (int i = 0; i < kLevels; ++i) nested += "<clip name=\"c\" frames=\"1\">\n";
    for (int i = 0; i < kLevels; ++i) nested += "</clip>";
    nested += "</clip>";
    // A chain of classes each using the next; read from its top, and from its bottom (where
    // every class it uses has been read already, so only the depth of the result shows it).
    std::string topDown, bottomUp;
    for (int i = 0; i < kLevels; ++i) {
        char name[16], next[16];
        std::snprintf(name, sizeof name, "C%05d", i);
        std::snprintf(next, sizeof next, "C%05d", i + 1);
        // Class i uses class i + 1, which is read later; the last class, C04999, uses none, so no
        // class is missing.
        topDown += "<clip class=\"" + std::string(name) + "\" frames=\"1\">" +
                   (i + 1 < kLevels ? "<clip name=\"c\" class=\"" + std::string(next) + "\"/>"
                                    : std::string()) +
                   "</clip>\n";
        // Now next names the class before, already read. For i = 0 it is built from -1, but the
        // test of i > 0 below leaves it out.
        std::snprintf(next, sizeof next, "C%05d", i - 1);
        bottomUp +=
            "<clip class=\"" + std::string(name) + "\" frames=\"1\">" +
            (i > 0 ? "<clip name=\"c\" class=\"" + std::string(next) + "\"/>" : std::string()) +
            "</clip>\n";
    }
    // All three pairs come out as const char* and std::string, a type they must share for the
    // braces to form one list.
    for (const auto& [what, body] :
         {std::pair{"nested elements", nested}, std::pair{"classes read from the top", topDown},
          std::pair{"classes read from the bottom", bottomUp}}) {
        SCOPED_TRACE(what);
        writeLibrary("deep.xml", body);
        auto result = load();
        ASSERT_FALSE(result.ok());
        const std::string& message = result.error().message;
        EXPECT_NE(message.find(path("library/deep.xml") + ":"), std::string::npos) << message;
        EXPECT_NE(message.find("nest deeper than"), std::string::npos) << message.substr(0, 300);
    }
}

TEST_F(LibraryFiles, MissingLibraryDirectoryIsAnError) {
    fs::remove_all(root_ / "library");
    auto result = load();
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("library"), std::string::npos);
}

// ---- picture files ----

TEST_F(LibraryFiles, PictureFilesReplacePlaceholdersFromTheirFrameOn) {
    writeLibrary("a.xml", R"(<clip class="Whole" frames="3"/>
<clip class="Runs" frames="6"/>
<clip class="Mixed" frames="4"/>
<clip class="Untouched" frames="2"/>)");
    // Empty files are enough, since the test asks only which path each frame is given.
    write("art/Whole.png", "");
    write("art/Runs/2.png", "");
    write("art/Runs/5.png", "");
    write("art/Runs/sketch.psd", "");  // sources beside the pictures are left alone
    write("art/Mixed.png", "");
    write("art/Mixed/3.png", "");
    AssetLibrary library = loaded();
    const std::string whole = path("art/Whole.png");
    EXPECT_EQ(library.find("Whole")->frameImages, (std::vector<std::string>{whole, whole, whole}));
    const std::string two = path("art/Runs/2.png"), five = path("art/Runs/5.png");
    // A numbered picture holds until the next one: 2.png covers 2 to 4 and 5.png covers 5 and 6.
    // Frame 1 comes before both and keeps an empty path, which means the placeholder.
    EXPECT_EQ(library.find("Runs")->frameImages,
              (std::vector<std::string>{"", two, two, two, five, five}));
    const std::string mixed = path("art/Mixed.png"), three = path("art/Mixed/3.png");
    // The class picture serves the frames before the first numbered one, so Mixed.png covers 1 and
    // 2 and 3.png the rest.
    EXPECT_EQ(library.find("Mixed")->frameImages,
              (std::vector<std::string>{mixed, mixed, three, three}));
    // No pictures at all leave the list empty, not filled with empty paths, so code that indexes
    // it by frame has to look at its size first.
    EXPECT_TRUE(library.find("Untouched")->frameImages.empty());
}

TEST_F(LibraryFiles, PicturesForNoClassOrFrameAreErrors) {
    writeLibrary("a.xml", R"(<clip class="Runs" frames="6"/>)");
    // Three separate mistakes: a class that does not exist, a frame past the end of Runs, and a
    // file name that is no frame number. All are expected in one message.
    write("art/Rnus.png", "");
    write("art/Runs/9.png", "");
    write("art/Runs/cover.png", "");
    auto result = load();
    ASSERT_FALSE(result.ok());
    const std::string& message = result.error().message;
    EXPECT_NE(message.find(path("art/Rnus.png") + ": the library has no class Rnus"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(path("art/Runs/9.png") + ": clip Runs has only 6 frames"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(path("art/Runs/cover.png")), std::string::npos) << message;
}

TEST_F(LibraryFiles, HotspotsAndArrowsTakePicturesByOwnerAndName) {
    writeLibrary("a.xml", R"(<clip class="Arrow" frames="1"><art w="60" h="40" shape="arrow-right"/></clip>
<clip class="Plain" frames="1"><art w="60" h="40"/></clip>
<clip class="Room" frames="2">
  <button name="doorBtn" x="10" y="10" w="50" h="80"/>
  <clip name="lamp" x="100" y="10" w="20" h="40" lastFrame="1"/>
  <clip name="lamp" x="100" y="10" w="20" h="40" firstFrame="2"/>
  <button name="upBtn" class="Arrow" dir="up"/>
  <button name="onBtn" class="Arrow"/>
  <button name="plainBtn" class="Plain"/>
  <button name="ownBtn" class="Arrow" dir="left"/>
  <text name="note" w="50" h="20"/>
</clip>)");
    write("art/Arrow.svg", "");
    write("art/Arrow.arrow-up.svg", "");
    write("art/Room.doorBtn.svg", "");
    write("art/Room.lamp.png", "");
    write("art/Room.ownBtn.svg", "");
    write("art/Room.sketch.psd", "");  // sources stay ignored
    AssetLibrary library = loaded();
    // Finds the nth child of a name, counted from 0. The increment of seen runs only when the name
    // matches, because && stops at the first false, so other children do not count. For lamp, nth
    // 1 gives the span from frame 2.
    auto image = [&](const std::string& child, std::size_t nth = 0) {
        std::size_t seen = 0;
        for (const ChildDefinition& c : library.find("Room")->children) {
            if (c.name == child && seen++ == nth) return c.art.image;
        }
        // This text keeps a missing child apart from a child without a picture, which yields an
        // empty string as plainBtn does.
        return std::string("(no child)");
    };
    EXPECT_EQ(image("doorBtn"), path("art/Room.doorBtn.svg"));
    EXPECT_EQ(image("lamp", 0), path("art/Room.lamp.png")) << "every span of the name";
    EXPECT_EQ(image("lamp", 1), path("art/Room.lamp.png"));
    EXPECT_EQ(image("upBtn"), path("art/Arrow.arrow-up.svg")) << "the class's picture for its way";
    EXPECT_EQ(image("onBtn"), path("art/Arrow.svg")) << "else the class's own";
    EXPECT_EQ(image("plainBtn"), "") << "a class without pictures lends none";
    EXPECT_EQ(image("ownBtn"), path("art/Room.ownBtn.svg")) << "a child's own picture wins";
}

TEST_F(LibraryFiles, PicturesForNoChildOrTwoForOneThingAreErrors) {
    writeLibrary("a.xml", R"(<clip class="Room" frames="3">
  <button name="doorBtn" w="50" h="80"/>
  <text name="note" w="50" h="20"/>
</clip>)");
    write("art/Room.dorBtn.svg", "");
    // A text named note does exist, yet texts take no pictures, so the loader is expected to
    // answer as if there were none.
    write("art/Room.note.svg", "");
    // Where png and svg meet on one target, the png keeps its place and the error names the svg,
    // although here the svg was written first.
    write("art/Room.svg", "");
    write("art/Room.png", "");
    write("art/Room/2.svg", "");
    write("art/Room/2.png", "");
    auto result = load();
    ASSERT_FALSE(result.ok());
    const std::string& message = result.error().message;
    for (const std::string& line :
         {path("art/Room.dorBtn.svg") + ": clip Room has no child dorBtn",
          path("art/Room.note.svg") + ": clip Room has no child note",
          path("art/Room.svg") + ": Room.png is already the picture of Room",
          path("art/Room/2.svg") + ": 2.png is already the picture of Room/2"}) {
        EXPECT_NE(message.find(line), std::string::npos) << line << " in\n" << message;
    }
}

// ---- the game's own library ----

fs::path gameAssets() {
#ifdef CORVANE_SOURCE_DIR
    return fs::path(CORVANE_SOURCE_DIR) / "assets";
#else
    return fs::path(CORVANE_TEST_DATA) / ".." / ".." / "assets";
#endif
}

// A cue of the data missing from this set fails CuesAreFromTheVocabulary. A new cue therefore has
// to be added here, in the same case.
const std::set<std::string> kCueVocabulary = {
    "FINISHED_INTRO", "FINISHED_OUTRO", "MOVIE_COMPLETE", "UPDATE_SUBTITLE",   "ARRIVED",
    "sound01",        "sound01_over",   "NEW_ITEM",       "FINISHED_NEW_ITEM", "QUIT_NEW_ITEM"};

// With position 0, rfind looks at the start only, so this is a prefix test: INTRO and INTRO2 both
// pass.
bool isEntryLabel(const std::string& label) { return label.rfind("INTRO", 0) == 0; }
bool isExitLabel(const std::string& label) { return label.rfind("OUTRO", 0) == 0; }
// Known by its form, not its name: a child called bg and at least one label. A clip that lacks
// either is skipped by the area scene rules below.
bool isAreaScene(const ClipDefinition& clip) {
    return childNamed(clip, "bg") && !clip.labels.empty();
}
// A lastFrame of 0 means until the end and becomes 1 << 30, far beyond the length of a real clip.
// Spans 1 to 2 and 3 to the end do not meet: 1 lies before the end of the second, but 3 <= 2
// fails.
bool spansMeet(const ChildDefinition& a, const ChildDefinition& b) {
    auto last = [](const ChildDefinition& c) { return c.lastFrame == 0 ? 1 << 30 : c.lastFrame; };
    return a.firstFrame <= last(b) && b.firstFrame <= last(a);
}

// Loads the game's library once for the suite, since the tests only read it. After that either
// library_ or loadError_ is set, not both.
class GameLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto result = AssetLibrary::load(gameAssets(), ClipShorthands::forGame());
        if (!result) {
            loadError_ = new std::string(result.error().message);
            return;
        }
        library_ = new AssetLibrary(std::move(result).value());
    }
    static void TearDownTestSuite() {
        delete library_;
        delete loadError_;
        library_ = nullptr;
        loadError_ = nullptr;
    }
    void SetUp() override {
        // The error text is read only when library_ is null, which is when loadError_ is set; a
        // failed assertion here keeps the test body from running.
        ASSERT_TRUE(library_) << "the game's library does not load:\n" << *loadError_;
    }

    template <typename Check>
    void forEachClass(Check check) const {
        // Runs one check over the classes with the name as trace. An ASSERT inside the check
        // returns from the check alone, so the loop goes on and one bad class does not hide the
        // next.
        for (const std::string& name : library_->classNames()) {
            SCOPED_TRACE(name);
            check(*library_->find(name));
        }
    }

    static AssetLibrary* library_;
    static std::string* loadError_;
};

AssetLibrary* GameLibrary::library_ = nullptr;
std::string* GameLibrary::loadError_ = nullptr;

TEST_F(GameLibrary, EveryEntryEndsInFinishedIntroAndEveryExitInFinishedOutro) {
    forEachClass([](const ClipDefinition& clip) {
        for (const auto& [label, frame] : clip.labels) {
            if (!isEntryLabel(label) && !isExitLabel(label)) continue;
            SCOPED_TRACE(label);
            PlayRun run = playFrom(clip, frame);
            ASSERT_NE(run.stoppedAt, 0) << "plays on for ever";
            if (isEntryLabel(label)) {
                EXPECT_TRUE(run.heard("FINISHED_INTRO"));
                EXPECT_FALSE(run.heard("FINISHED_OUTRO"));
            } else {
                EXPECT_FALSE(run.heard("FINISHED_INTRO"));
                // An exit must send its cue on the very frame it stops on. An entry only has to
                // send its cue on the way, because a movie may announce FINISHED_INTRO and play
                // on.
                const auto& last = clip.frames[static_cast<std::size_t>(run.stoppedAt - 1)].cues;
                EXPECT_NE(std::find(last.begin(), last.end(), "FINISHED_OUTRO"), last.end())
                    << "the exit stops at " << run.stoppedAt << " without FINISHED_OUTRO";
            }
            if (isAreaScene(clip)) {
                // Both ends count: 12 to 21 is 21 - 12 + 1 = 10 frames.
                EXPECT_LE(run.stoppedAt - frame + 1, 10) << "segments last at most ten frames";
            }
            // The entry or exit must be seen to happen.
            EXPECT_NE(lookAt(clip, frame), lookAt(clip, run.stoppedAt));
        }
    });
}

TEST_F(GameLibrary, AreaScenesRestOnFrameOneAndFallBackFromFrame17IntoAnExit) {
    forEachClass([](const ClipDefinition& clip) {
        if (!isAreaScene(clip)) return;
        ASSERT_GE(clip.frameCount(), 17);
        EXPECT_TRUE(clip.frames[0].stop);
        PlayRun run = playFrom(clip, 17);
        EXPECT_TRUE(run.heard("FINISHED_OUTRO"));
        EXPECT_FALSE(run.heard("FINISHED_INTRO"));
        // In a standard scene the exit stops on 21, 4 frames on; a layout whose first exit ends on
        // 23 uses up all 6.
        EXPECT_LE(run.stoppedAt - 17, 6);
        std::string segment;
        int segmentStart = 0;
        for (const auto& [label, frame] : clip.labels) {
            // Keeps the label with the latest start not after 17. With INTRO1 on 2, OUTRO1 on 12
            // and INTRO2 on 22 that is OUTRO1. With no such label segment stays empty, and the
            // check for an exit fails.
            if (frame <= 17 && frame > segmentStart) segment = label, segmentStart = frame;
        }
        EXPECT_TRUE(isExitLabel(segment)) << "frame 17 lies in " << segment;
    });
}

/// The children of a clip in drawing order, an area scene's "bg" replaced by the hotspots it
/// holds (in the scene's coordinates), since bg itself is only their container.
std::vector<ChildDefinition> drawingOrder(const AssetLibrary& library, const ClipDefinition& clip) {
    std::vector<ChildDefinition> order;
    for (const ChildDefinition& child : clip.children) {
        auto holder = child.name == "bg" ? library.find(child.className) : nullptr;
        if (!holder) {
            order.push_back(child);
            continue;
        }
        // Taken as a copy, since its position is shifted from bg's coordinates to the scene's
        // while the library stays as it is.
        for (ChildDefinition hotspot : holder->children) {
            hotspot.rect.x += child.rect.x;
            hotspot.rect.y += child.rect.y;
            order.push_back(hotspot);
        }
    }
    return order;
}

TEST_F(GameLibrary, EveryHotspotCentreCanBeTapped) {
    forEachClass([](const ClipDefinition& clip) {
        const std::vector<ChildDefinition> kids = drawingOrder(*library_, clip);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (kids[i].kind != ChildKind::Button && kids[i].kind != ChildKind::Clip) continue;
            if (kids[i].rect.empty()) continue;
            Point centre = kids[i].rect.center();
            // Later children are drawn over earlier ones, so only those after i can cover it.
            for (std::size_t j = i + 1; j < kids.size(); ++j) {
                // Texts are taken not to catch taps, and two children that are never on screen
                // together cannot cover each other.
                if (kids[j].kind == ChildKind::Text || !spansMeet(kids[i], kids[j])) continue;
                EXPECT_FALSE(kids[j].rect.contains(centre))
                    << kids[j].name << " covers the centre of " << kids[i].name;
            }
        }
    });
}

TEST_F(GameLibrary, HotspotsAreLabelledAndButtonsAreNamedAsButtons) {
    forEachClass([](const ClipDefinition& clip) {
        const ChildDefinition* bg = childNamed(clip, "bg");
        // Clips that are no area scenes may name their children otherwise: AssetStartScene has
        // clips called newbtn and exitbtn.
        if (!isAreaScene(clip) || !bg) return;
        auto hotspots = library_->find(bg->className);
        ASSERT_TRUE(hotspots);
        for (const ChildDefinition& h : hotspots->children) {
            SCOPED_TRACE(h.name);
            if (h.kind == ChildKind::Text) continue;  // a field the code fills, not a hotspot
            const std::string& n = h.name;
            // The scenes fetch "btn01", "doorBtn", "doorBtn02", "doghomebtn" as buttons and
            // everything else ("dog", "stone", "mypos1") as clips.
            bool buttonName =
                n.find("btn") != std::string::npos || n.find("Btn") != std::string::npos;
            EXPECT_EQ(h.kind == ChildKind::Button, buttonName);
            // A hotspot with a class can take its look from there, so caption and fill are asked
            // only of the ones without a class.
            if (h.className.empty()) {
                EXPECT_EQ(h.art.caption, h.name);
                EXPECT_FALSE(h.art.fill.transparent());
            }
            if (h.className == "NavigateButton") {
                EXPECT_EQ(h.art.shape.rfind("arrow-", 0), 0u);
            }
        }
    });
}

TEST_F(GameLibrary, CuesAreFromTheVocabulary) {
    forEachClass([](const ClipDefinition& clip) {
        for (const FrameDefinition& f : clip.frames) {
            for (const std::string& cue : f.cues) EXPECT_TRUE(kCueVocabulary.count(cue)) << cue;
        }
    });
}

struct Expected {
    const char* className;
    std::vector<std::string> labels;
    /// Children of the clip, or of its "bg" for area scenes, with their kinds. The scenes of the
    /// world description are checked against their rows by the world's consistency check.
    std::vector<std::pair<std::string, ChildKind>> children;
};

TEST_F(GameLibrary, ClassesHaveTheLabelsAndChildrenTheCodeLooksFor) {
    using K = ChildKind;
    const std::vector<Expected> table = {
        {"NavigateButton", {}, {}},
        {"AssetTextLink", {"UP", "OVER", "DISABLE"}, {{"labelText", K::Text}, {"hitbox", K::Clip}}},
        {"AssetConfirmPanel", {}, {{"tf", K::Text}}},
        {"AssetLoadScene", {"OUTRO"}, {{"cnBtn", K::Button}, {"enBtn", K::Button}}},
        {"AssetStartScene",
         {"INTRO", "OUTRO"},
         {{"title", K::Clip},
          {"power", K::Clip},
          {"newbtn", K::Clip},
          {"continuebtn", K::Clip},
          {"scorebtn", K::Clip},
          {"exitbtn", K::Clip}}},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.className);
        auto clip = library_->find(e.className);
        ASSERT_TRUE(clip);
        for (const std::string& label : e.labels) EXPECT_TRUE(clip->frameOfLabel(label)) << label;
        const ClipDefinition* holder = clip.get();
        // Declared outside the if so that the clip behind holder stays alive through the loop over
        // the children.
        std::shared_ptr<const ClipDefinition> bg;
        if (isAreaScene(*clip)) {
            bg = library_->find(childNamed(*clip, "bg")->className);
            ASSERT_TRUE(bg);
            holder = bg.get();
        }
        for (const auto& [name, kind] : e.children) {
            const ChildDefinition* child = childNamed(*holder, name);
            ASSERT_TRUE(child) << name;
            EXPECT_EQ(child->kind, kind) << name;
        }
    }
}

TEST_F(GameLibrary, FirstScreensFollowTheirOwnTimelines) {
    auto load = library_->find("AssetLoadScene");
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->frames[0].stop) << "the loading screen plays its entry by itself";
    // Only the two ends are stops: 35 closes the entry and 56 the exit, each on the frame of its
    // cue.
    EXPECT_EQ(stopFrames(*load), (std::vector<int>{35, 56}));
    EXPECT_EQ(cueFrames(*load, "FINISHED_INTRO"), std::vector<int>{35});
    EXPECT_EQ(cueFrames(*load, "FINISHED_OUTRO"), std::vector<int>{56});

    auto start = library_->find("AssetStartScene");
    ASSERT_TRUE(start);
    EXPECT_EQ(stopFrames(*start), (std::vector<int>{1, 112, 137}));
    EXPECT_EQ(cueFrames(*start, "FINISHED_INTRO"), std::vector<int>{112});
    EXPECT_EQ(cueFrames(*start, "FINISHED_OUTRO"), std::vector<int>{137});
    auto title = library_->find(childNamed(*start, "title")->className);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->frameOfLabel("cn") && title->frameOfLabel("en"));
    EXPECT_EQ(stopFrames(*title).size(), 2u) << "the title rests on the language it is shown in";
    auto power = library_->find(childNamed(*start, "power")->className);
    ASSERT_TRUE(power);
    EXPECT_EQ(power->frameCount(), 2);
    for (const char* link : {"newbtn", "continuebtn", "scorebtn", "exitbtn"}) {
        EXPECT_EQ(childNamed(*start, link)->className, "AssetTextLink") << link;
    }

    auto textLink = library_->find("AssetTextLink");
    ASSERT_TRUE(textLink);
    for (const char* label : {"UP", "OVER", "DISABLE"}) {
        int frame = *textLink->frameOfLabel(label);
        // Without a stop the link would run on from one state into the next.
        EXPECT_TRUE(textLink->frames[static_cast<std::size_t>(frame - 1)].stop) << label;
    }
}

}  // namespace
}  // namespace engine
