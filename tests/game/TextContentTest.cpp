/*
 * Checks the game's texts: that each needed key exists in both languages, that lookups follow the
 * current language, and that subtitles come and go on time. The fixture loads the real documents
 * and gives the text manager a layer on the stage, where its subtitles appear as children. Tests
 * set the language first, ask for a text or subtitle, then move the clock and look at the layer.
 * The last test feeds in damaged documents to show that each is parsed on its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "Main.h"
#include "engine/core/Container.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "engine/text/HtmlText.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"
#include "support/TestPlatform.h"

using testing_support::TestPlatform;

namespace {

class GameTexts : public ::testing::Test {
protected:
    GameTexts() : tp(TestPlatform::withGameAssets()) {
        // Clears the shared managers before init() gives the text manager this test's layer.
        Main::shutDown();
        layer = std::make_shared<engine::Container>();
        layer->setPosition(300, 400);
        tp->stage().addChild(layer);
        TextContentManager::getInstance().init(
            *layer, std::filesystem::path(CORVANE_SOURCE_DIR) / "content");
    }
    ~GameTexts() override { Main::shutDown(); }
    void speak(const char* language) { GameStatus::getInstance().language = language; }
    // Reads the text from the display tree and not from the manager, so it shows what is really on
    // the stage. It gives an empty string when the layer is empty or a part of the subtitle is
    // absent.
    std::string shown() const {
        auto* clip = dynamic_cast<engine::Container*>(layer->childAt(0));
        if (!clip) return "";
        auto* holder = clip->childAs<engine::Container>("tf");
        auto* field = holder ? holder->childAs<engine::TextField>("tf") : nullptr;
        return field ? field->text() : "";
    }

    std::unique_ptr<TestPlatform> tp;
    std::shared_ptr<engine::Container> layer;
};

// Follows a path one element at a time: labels/cancle is the child cancle of the child labels. The
// loop stops at the first name that is not found, and the caller gets an empty node.
pugi::xml_node at(pugi::xml_node root, const std::string& path) {
    std::stringstream parts(path);
    for (std::string name; root && std::getline(parts, name, '/');) root = root.child(name.c_str());
    return root;
}

// Line feeds plus one, so an empty text counts as one line, and so does a text without a line
// feed.
std::size_t lineCount(const std::string& text) {
    std::size_t n = 1;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace

TEST_F(GameTexts, EveryKeyTheGameNeedsIsThereInBothLanguages) {
    std::ifstream list(std::string(CORVANE_SOURCE_DIR) + "/tests/data/text_keys.txt");
    ASSERT_TRUE(list) << "the key list is missing";
    pugi::xml_node root = TextContentManager::getInstance().xmllist();
    ASSERT_TRUE(root.child("labels")) << "the documents did not parse";
    // Counts the keys tested, so that a list holding nothing but comments fails at the end instead
    // of passing unnoticed.
    int checked = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        // A line is a path, or a path, a space and the number of lines its text must have. Without
        // a space, find() gives npos and substr() returns the whole line.
        std::string path = line.substr(0, line.find(' '));
        pugi::xml_node entry = at(root, path);
        ASSERT_TRUE(entry) << path;
        for (const char* language : {"cn", "en"}) {
            pugi::xml_node text = entry.child(language);
            ASSERT_TRUE(text) << path << " has no " << language;
            // A book keeps its text in page elements below the language, so it is enough that
            // there is a first child. The tests for a plain value are skipped.
            if (path.starts_with("books/")) {
                EXPECT_TRUE(text.first_child()) << path << " has no pages in " << language;
                continue;
            }
            std::string value = text.text().get();
            EXPECT_FALSE(value.empty()) << path << " is empty in " << language;
            if (line.find(' ') != std::string::npos) {
                std::size_t want = std::stoul(line.substr(line.find(' ') + 1));
                // The count must hold in each language, so a translation cannot have more or fewer
                // lines than the list asks for.
                EXPECT_EQ(lineCount(value), want) << path << " in " << language;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(GameTexts, QuotedTextsAndMixtureNamesReadInTheCurrentLanguage) {
    auto& texts = TextContentManager::getInstance();
    speak("en");
    EXPECT_EQ(texts.getLabel("cancle"), "Cancel");
    // Two ids joined by ^ are looked up one by one and set into the sentence for a mixture.
    EXPECT_EQ(texts.getItemName("aspirin^gancao"), "Mixture of \"Aspirin\" and \"Glycyrrhiza\"");
    // A third id adds nothing: only the first two are named.
    EXPECT_EQ(texts.getItemName("aspirin^gancao^lurong"),
              "Mixture of \"Aspirin\" and \"Glycyrrhiza\"");
    EXPECT_EQ(texts.getDiaSubtitle("item_cannt_use"), "You can't use this item.");
    EXPECT_EQ(texts.getDiaSubtitle("no_such_key"), "");
    speak("cn");
    EXPECT_EQ(texts.getLabel("new_game"), "新游戏");
    EXPECT_EQ(texts.getItemName("remoter"), "一个遥控器");
    // The language is read at each lookup, so changing it needs no reload.
    speak("fr");
    EXPECT_EQ(texts.getLabel("new_game"), "") << "a missing language reads as empty";
}

TEST_F(GameTexts, SubtitleStaysForItsLengthThenSlidesOut) {
    struct Case {
        const char* language;
        const char* key;
        // How long the subtitle rests before it begins to slide out. The longer English text stays
        // longer than the Chinese one.
        double staysMs;
    };
    // 24 characters in English, 10 in Chinese.
    const Case cases[] = {{"en", "item_cannt_use", 2440}, {"cn", "item_cannt_use", 2000}};
    for (const Case& c : cases) {
        speak(c.language);
        auto& texts = TextContentManager::getInstance();
        texts.updateDiaSubtitle(c.key);
        ASSERT_EQ(shown(), engine::HtmlText::plainText(texts.getDiaSubtitle(c.key)));
        // Stops one millisecond short, so the next step tests the limit exactly: the English line
        // is still up at 2439 and is leaving at 2440.
        tp->ms(c.staysMs - 1);
        EXPECT_NE(texts.currentSubtitle(), nullptr) << c.language << ": still resting";
        tp->ms(1);
        EXPECT_EQ(texts.currentSubtitle(), nullptr) << c.language << ": sliding out";
        // A subtitle that is sliding out is no longer the current one, but its clip stays on the
        // layer until the slide ends.
        EXPECT_EQ(layer->numChildren(), 1u);
        tp->ms(1000);
        // The layer has to be empty again before the next language, since shown() reads its first
        // child.
        EXPECT_EQ(layer->numChildren(), 0u) << c.language << ": gone after its slide-out";
    }
}

TEST_F(GameTexts, NewSubtitleReplacesTheOldAtOnceAndNamesStay) {
    auto& texts = TextContentManager::getInstance();
    speak("en");
    texts.updateDiaSubtitle("dog1");
    // Catches the old subtitle in the middle of leaving, when it is on the layer but no longer
    // current.
    tp->ms(10000);  // sliding out by now
    texts.updateItemSubtitle("watch");
    EXPECT_EQ(layer->numChildren(), 1u) << "the sliding one is removed at once";
    EXPECT_EQ(shown(), "A strange watch");
    // A minute is far beyond the rest of a spoken line, so a timer on the item name would have
    // fired.
    tp->ms(60000);
    EXPECT_EQ(shown(), "A strange watch") << "an item name does not slide out by itself";
    // Called without a text, it clears the layer at once, with no slide-out.
    texts.updatePlaneSubtitle();
    EXPECT_EQ(layer->numChildren(), 0u);
}

// Each document stands alone: whatever is wrong with one, the others keep every text, and one
// console line names the broken document.
TEST_F(GameTexts, BrokenDocumentLosesOnlyItsOwnTexts) {
    // The sound documents are read once and kept unchanged. Each round works on copies.
    std::string documents[5];
    for (std::size_t i = 0; i < 5; ++i) {
        std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/content/" +
                         std::string(TextContentManager::DOCUMENTS[i]) + ".xml");
        documents[i] = std::string(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(documents[i].empty());
    }
    struct Break {
        const char* what;
        // A plain function pointer suffices because none of the lambdas below captures anything.
        std::string (*apply)(const std::string& document);
    };
    const Break breaks[] = {
        {"an unclosed comment", [](const std::string& d) { return d + "<!-- and no end"; }},
        {"an unclosed CDATA", [](const std::string& d) { return d + "<![CDATA[ and no end"; }},
        {"plain text in its place", [](const std::string&) { return std::string("just words"); }},
        {"another root", [](const std::string&) { return std::string("<other><a/></other>"); }},
        {"two roots", [](const std::string& d) { return d + d; }},
        {"cut in half", [](const std::string& d) { return d.substr(0, d.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    auto& texts = TextContentManager::getInstance();
    speak("en");
    for (const Break& b : breaks) {
        // Each kind of damage is tried on each of the five documents, so no document depends on
        // its place in the order.
        for (std::size_t broken = 0; broken < 5; ++broken) {
            const std::string_view name = TextContentManager::DOCUMENTS[broken];
            SCOPED_TRACE(std::string(b.what) + " in " + std::string(name));
            std::string given[5];
            // Refilled in every round, so the damage from the round before does not remain.
            for (std::size_t i = 0; i < 5; ++i) given[i] = documents[i];
            given[broken] = b.apply(documents[broken]);

            testing::internal::CaptureStderr();
            texts.initFromText(layer.get(), given);
            const std::string report = testing::internal::GetCapturedStderr();
            // lineCount() adds one to the line feeds, so a single finished line counts as 2.
            EXPECT_EQ(lineCount(report), 2u) << report;  // one line and its line feed
            EXPECT_NE(report.find(std::string(name)), std::string::npos) << report;

            for (std::size_t i = 0; i < 5; ++i) {
                pugi::xml_node root =
                    texts.xmllist().child(TextContentManager::DOCUMENTS[i].data());
                // A document's root is empty exactly when it is the broken one. The check
                // therefore fails both when damage spreads and when part of a damaged document is
                // kept.
                EXPECT_EQ(!root.first_child(), i == broken) << TextContentManager::DOCUMENTS[i];
            }
            // The same rule seen through the lookups: a key from the broken document reads as
            // empty, and the other two still give their text.
            EXPECT_EQ(texts.getLabel("new_game"), name == "labels" ? "" : "New Game");
            EXPECT_EQ(texts.getItemName("watch"), name == "items" ? "" : "A strange watch");
            EXPECT_EQ(texts.getDiaSubtitle("item_cannt_use"),
                      name == "subtitle" ? "" : "You can't use this item.");
        }
    }
}
