#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Container.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "engine/text/HtmlText.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "navigation/Navigation.h"
#include "scenes/SceneFactory.h"
#include "support/TestClip.h"
#include "support/TestPlatform.h"
#include "world/RuleBook.h"
#include "world/World.h"

namespace testing_support {

/// The game's asset library and texts, the layers of the shell (scene stage, item stage,
/// subtitles), and a world of stand-in scenes holding the item rules of every area
/// (tests/data/item_rules plus the game-wide rows of world/items.xml).
class InventoryStage : public ::testing::Test {
protected:
    explicit InventoryStage(std::optional<bool> touch = std::nullopt) : tp(library(), 1, TestPlatform::touchScreen(touch)) {
        Main::shutDown();
        root = std::make_shared<engine::Container>();
        sceneStage = std::make_shared<engine::Container>();
        itemStage = std::make_shared<engine::Container>();
        subtitles = std::make_shared<engine::Container>();
        // Later children lie above earlier ones, so the inventory covers the scene and the
        // subtitles cover both.
        root->addChild(sceneStage);
        root->addChild(itemStage);
        root->addChild(subtitles);
        tp.stage().addChild(root);
        TextContentManager::getInstance().init(
            *subtitles, std::filesystem::path(CORVANE_SOURCE_DIR) / "content");
        SceneFactory::installWorld(std::make_shared<const World>(loadWorld()), RuleBook::game());
        ItemManager::getInstance().initStage(*itemStage);
    }
    ~InventoryStage() override { Main::shutDown(); }

    // Static, because it runs while tp is being initialised, before the other members exist. A
    // load error is thrown, since no test can run without the clips.
    static engine::AssetLibrary library() {
        auto lib = engine::AssetLibrary::load(std::filesystem::path(CORVANE_SOURCE_DIR) / "assets",
                                              ClipShorthands::forGame());
        if (!lib) throw std::runtime_error(lib.error().message);
        engine::AssetLibrary out = std::move(lib).value();
        TestClip scene("AssetStandIn", 33);
        scene.stop(1);
        const char* ids[] = {"", "1", "2", "3"};
        for (int k = 0; k < 4; ++k) {
            // One resting frame and four blocks of eight make the 33 frames. For k = 0 the entry
            // runs from 2 to 5 and the exit from 6 to 9; for k = 3 the entry starts at 26 and the
            // exit ends at 33.
            int s = 2 + 8 * k;
            std::string id = ids[k];
            scene.label("INTRO" + id, s).stop(s + 3).cue(s + 3, "FINISHED_INTRO");
            scene.label("OUTRO" + id, s + 4).stop(s + 7).cue(s + 7, "FINISHED_OUTRO");
        }
        scene.child(engine::ChildKind::Clip, "bg", {0, 0, 600, 400}, "AssetStandIn.bg");
        out.add(scene.build());
        out.add(TestClip("AssetStandIn.bg", 1).art({0, 0, 600, 400}).build());
        // The entry cue on frame 4 has no stop, so the movie plays on to frame 50, where it rests
        // after MOVIE_COMPLETE until sent to OUTRO.
        out.add(TestClip("AssetStandInMovie", 60)
                    .stop(1).label("INTRO", 2).cue(4, "FINISHED_INTRO")
                    .stop(50).cue(50, "MOVIE_COMPLETE")
                    .label("OUTRO", 51).stop(53).cue(53, "FINISHED_OUTRO")
                    .art({0, 0, 600, 400})
                    .build());
        return out;
    }

    static World loadWorld() {
        namespace fs = std::filesystem;
        // World::load reads one directory, so the two tables are brought together in a temporary
        // one. It is removed before the result is checked, so that a failed load clears it away
        // too.
        fs::path dir = TestPlatform::freshDataDir();
        fs::copy_file(fs::path(CORVANE_SOURCE_DIR) / "world" / "items.xml", dir / "items.xml");
        fs::copy_file(fs::path(CORVANE_TEST_DATA) / "item_rules" / "table.xml", dir / "table.xml");
        auto world = World::load(dir);
        fs::remove_all(dir);
        if (!world) throw std::runtime_error(world.error().message);
        return std::move(world).value();
    }

    /// Switches to a new scene of that id, as the game does, and lets its entry end.
    std::shared_ptr<Scene> enter(const std::string& id, const std::string& room = "") {
        auto scene = SceneFactory::create(id, room);
        EXPECT_TRUE(scene) << id;
        // A switch needs a scene to leave, so the first call puts a House01 on the stage for that
        // purpose.
        if (Scene* current = SceneManager::getInstance().inScene()) {
            SceneManager::getInstance().switchScene(current->sharedAs<Scene>(), scene, "", "1");
        } else {
            auto first = SceneFactory::create("House01");
            sceneStage->addChild(first);
            SceneManager::getInstance().switchScene(first, scene, "", "1");
        }
        // Covers a ten-frame exit and a ten-frame entry with some to spare; the checks below fail
        // if a scene takes longer.
        tp.ticks(30);
        EXPECT_EQ(SceneManager::getInstance().inScene(), scene.get());
        EXPECT_FALSE(SceneManager::getInstance().switching()) << id;
        return scene;
    }

    void tap(engine::DisplayObject& o) {
        // Aims at the part on the stage: an object reaching from x -100 to 100 is tapped at 50,
        // not at the edge.
        engine::Point c = o.stageBounds().intersected({0, 0, 600, 400}).center();
        // Catches an object covered by another. The assertion leaves only this helper, so the
        // calling test runs on after a failure.
        ASSERT_TRUE(tp.stage().reaches(o, c)) << o.name() << " cannot be tapped";
        tp.stage().pointerDown(c);
        tp.stage().pointerUp(c);
    }

    /// Opens the panel with the item button and lets it open.
    Navigation& openPanel() {
        ItemManager& items = ItemManager::getInstance();
        tap(*items.itemButton());
        tp.ticks(8);
        EXPECT_EQ(items.panel(), ItemManager::Panel::Open);
        return *items.navigation();
    }

    /// Lets the panel close and a waiting switch start.
    void letPanelClose() {
        // Gives up quietly after 40 ticks, so a caller that depends on the closed panel has to
        // check it.
        for (int i = 0; i < 40 && ItemManager::getInstance().panel() != ItemManager::Panel::Closed; ++i)
            tp.ticks(1);
    }

    /// The subtitle layer's text.
    std::string subtitle() const {
        std::string text;
        // A std::function, because the lambda calls itself by name. Texts are joined in child
        // order with nothing between them.
        std::function<void(const engine::DisplayObject&)> collect = [&](const engine::DisplayObject& o) {
            if (auto* field = dynamic_cast<const engine::TextField*>(&o)) text += field->text();
            if (auto* c = dynamic_cast<const engine::Container*>(&o)) {
                for (const auto& child : c->children()) collect(*child);
            }
        };
        collect(*subtitles);
        return text;
    }
    std::string remark(const char* key) const {
        // Markup is stripped so that the result can be compared with subtitle.
        return engine::HtmlText::plainText(TextContentManager::getInstance().getDiaSubtitle(key));
    }

    // Declared first, so it is built before the layers and destroyed after them.
    TestPlatform tp;
    std::shared_ptr<engine::Container> root;
    std::shared_ptr<engine::Container> sceneStage;
    std::shared_ptr<engine::Container> itemStage;
    std::shared_ptr<engine::Container> subtitles;
};

}  // namespace testing_support
