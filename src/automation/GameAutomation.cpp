/*
 * Lets a script look at the running game and change it. Queries start from the current scene, the
 * stage or the managers and read the display tree as it stands, so nothing is remembered between
 * calls. Expectations compare such answers with the script's words and, on a mismatch, return an
 * error that tells what was found. Commands that set state, give an item or change the scene act
 * on the managers directly; the other verbs go to an InventoryDriver, which plays them as pointer
 * input.
 */
#include "automation/GameAutomation.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "ConfirmPanel.h"
#include "FadeSprite.h"
#include "Main.h"
#include "Scene.h"
#include "automation/InventoryDriver.h"
#include "navigation/Book.h"
#include "navigation/ComplexMenu.h"
#include "navigation/ItemMenu.h"
#include "navigation/Navigation.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/Platform.h"
#include "engine/text/HtmlText.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "scenes/PlayableScene.h"
#include "scenes/SceneFactory.h"
#include "utils/SoundManager.h"

namespace {

// Keeps the list's order, so "a,b" and "b,a" differ to an expectation. An empty list gives "".
std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list) out += (out.empty() ? "" : ",") + s;
    return out;
}

// The label a plain switch into the scene enters by: "INTRO" where the clip has it, else the
// lowest numbered one.
std::string firstEntryId(const Scene& scene) {
    engine::Clip* clip = scene.mainMovie();
    if (!clip || clip->hasLabel("INTRO")) return "";
    // A clip with INTRO2 and INTRO3 gives "2". One with no such label gives "", the same answer as
    // for a plain INTRO.
    for (int k = 1; k <= 9; ++k) {
        if (clip->hasLabel("INTRO" + std::to_string(k))) return std::to_string(k);
    }
    return "";
}

}  // namespace

namespace {

// The confirmation panel drawn last, wherever it was added.
ConfirmPanel* topmostPanel(engine::DisplayObject& o) {
    auto* c = dynamic_cast<engine::Container*>(&o);
    // An invisible container cuts off everything inside it, visible panels included.
    if (!c || !o.visible()) return nullptr;
    const auto& kids = c->children();
    // Later children are drawn over earlier ones, so the search runs from the back. Each child's
    // own subtree is finished before the next lower sibling is tried.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (auto* panel = dynamic_cast<ConfirmPanel*>(it->get()); panel && panel->visible())
            return panel;
        if (ConfirmPanel* inner = topmostPanel(**it)) return inner;
    }
    return nullptr;
}

// Whether a panel anywhere on the stage is still fading in or out. Asked at every tick of a
// wait, so only what can be a settling panel is looked at: a container that hears the frame
// tick, by which a panel fades.
bool panelSettling(const engine::DisplayObject& o) {
    const engine::Container* c = o.asContainer();
    if (!c) return false;
    if (c->hearsEnterFrame()) {
        if (auto* panel = dynamic_cast<const FadeSprite*>(c); panel && panel->settling())
            return true;
    }
    // Visibility is not asked here, unlike in topmostPanel(): a panel that is settling inside a
    // hidden container still holds up the wait.
    for (const auto& child : c->children()) {
        if (panelSettling(*child)) return true;
    }
    return false;
}

// Two names are members of GameStatus and are answered first; the others are looked up as stored
// values. Nothing returned means the name is unknown, which differs from a value that is empty.
std::optional<std::string> stateText(const std::string& name) {
    GameStatus& status = GameStatus::getInstance();
    if (name == "isGameStated") return status.isGameStated ? "true" : "false";
    if (name == "language") return status.language;
    const GameValue* v = status.find(name);
    if (!v) return std::nullopt;
    return v->written();
}

}  // namespace

Scene* GameAutomation::currentScene() const {
    if (Scene* s = SceneManager::getInstance().inScene()) return s;
    // Before the first switch the loading screen, put up by the shell, is the one scene.
    const auto& scenes = main_.sceneStage().children();
    // The scene added last is taken, as it lies on top.
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        if (auto* s = dynamic_cast<Scene*>(it->get())) return s;
    }
    return nullptr;
}

std::string GameAutomation::sceneId() {
    Scene* s = currentScene();
    return s ? s->id() : "";
}

// Turns the first part of a script path into the object the rest is followed from; an empty root
// means the scene's own clip. Null says that the place does not exist at the moment, for instance
// "@dialog" with no panel showing, so ask again after each step instead of keeping the pointer.
engine::DisplayObject* GameAutomation::pathRoot(std::string_view root) {
    if (root.empty()) {
        Scene* s = currentScene();
        return s ? s->mainMovie() : nullptr;
    }
    if (root == "@items") return &main_.itemStage();
    if (root == "@dialog") {
        ConfirmPanel* panel = topmostPanel(engine::Platform::get().stage());
        return panel ? panel->panelClip() : nullptr;
    }
    Navigation* nav = ItemManager::getInstance().navigation();
    // The remaining roots all hang on the inventory's navigation and vanish with it.
    if (!nav) return nullptr;
    if (root == "@carousel") return nav->row();
    if (root == "@menu") return nav->menu();
    if (root == "@prompt") return nav->prompt();
    if (root == "@book") return nav->book();
    return nullptr;
}

std::vector<std::string> GameAutomation::hotspotPaths() {
    std::vector<std::string> paths;
    Scene* s = currentScene();
    if (!s || !s->mainMovie()) return paths;
    // A std::function because the lambda calls itself, which it can do only through a named
    // variable captured by reference.
    std::function<void(const engine::DisplayObject&, const std::string&)> walk =
        [&](const engine::DisplayObject& o, const std::string& path) {
            if (!o.visible()) return;
            bool hotspot = dynamic_cast<const engine::Button*>(&o) ||
                           o.hasEventListener(engine::PointerEvent::TAP);
            // The scene's clip itself has the empty path and is left out, even if it listens for
            // taps.
            if (hotspot && !path.empty()) paths.push_back(path);
            if (auto* c = dynamic_cast<const engine::Container*>(&o)) {
                for (const auto& child : c->children()) {
                    // A child "drawer" of "desk" is reported as "desk/drawer", and "desk" comes
                    // before it if it is a hotspot too.
                    walk(*child, path.empty() ? child->name() : path + "/" + child->name());
                }
            }
        };
    walk(*s->mainMovie(), "");
    return paths;
}

std::string GameAutomation::subtitle() {
    std::string text;
    std::function<void(const engine::DisplayObject&)> collect =
        [&](const engine::DisplayObject& o) {
            if (!o.visible()) return;
            // Texts of several visible fields run together in child order with nothing between
            // them.
            if (auto* field = dynamic_cast<const engine::TextField*>(&o)) text += field->text();
            if (auto* c = dynamic_cast<const engine::Container*>(&o)) {
                for (const auto& child : c->children()) collect(*child);
            }
        };
    collect(main_.subtitle());
    return text;
}

std::vector<std::string> GameAutomation::items() { return ItemManager::getInstance().items(); }

// True only when nothing is left to wait for: no scene switch, fading panel, unsettled inventory
// or network request, and a scene on the stage that takes input and whose clip stands still. A new
// kind of animation or delay that a script should wait out needs its own test here.
bool GameAutomation::waitingForPlayer() {
    if (SceneManager::getInstance().switching()) return false;
    if (panelSettling(engine::Platform::get().stage())) return false;
    if (!ItemManager::getInstance().settled()) return false;
    if (engine::Platform::get().networkBusy()) return false;
    Scene* s = currentScene();
    if (!s || !s->onStage() || !s->mouseEnabled() || !s->mouseChildren() || s->busy()) return false;
    if (auto* place = dynamic_cast<PlayableScene*>(s); place && place->arrowsPoppingIn())
        return false;
    // A scene without a clip has nothing that could still play, so it counts as still.
    return !s->mainMovie() || s->mainMovie()->standsStill();
}

engine::Result<bool> GameAutomation::expect(std::string_view what,
                                            const std::vector<std::string>& args) {
    if (what == "items") {
        std::string want = args.empty() ? "" : args[0];
        std::string have = joined(items());
        if (want != have) return engine::Error{"the items are \"" + have + "\""};
        return true;
    }
    if (what == "has" || what == "lacks") {
        if (args.size() != 1) return engine::Error{"usage: expect " + std::string(what) + " ITEM"};
        auto list = items();
        bool has = std::find(list.begin(), list.end(), args[0]) != list.end();
        // Both verbs share one test. For "lacks" with the item carried, has is true and the
        // comparison gives false; they differ, and the error is "it is there". For "has" with the
        // item carried both are true and the step passes.
        if (has != (what == "has")) return engine::Error{has ? "it is there" : "it is not there"};
        return true;
    }
    if (what == "subtitle") {
        std::string want = args.empty() ? "" : args[0];
        std::string have = subtitle();
        if (want != have) return engine::Error{"the subtitle is \"" + have + "\""};
        return true;
    }
    if (what == "state") {
        if (args.empty()) return engine::Error{"usage: expect state NAME VALUE"};
        std::string want;
        // The script's words are joined again with single spaces, so "expect state NAME a b" asks
        // for "a b". With no value given the state has to be empty.
        for (std::size_t i = 1; i < args.size(); ++i) want += (i > 1 ? " " : "") + args[i];
        std::optional<std::string> have = stateText(args[0]);
        if (!have) return engine::Error{"the game state has no " + args[0]};
        if (*have != want) return engine::Error{args[0] + " is \"" + *have + "\""};
        return true;
    }
    if (what == "remark") {
        if (args.size() != 1) return engine::Error{"usage: expect remark KEY"};
        // The content holds the remark with markup, while the fields are read as text, so it is
        // reduced to plain text before comparing.
        std::string want =
            engine::HtmlText::plainText(TextContentManager::getInstance().getDiaSubtitle(args[0]));
        // An empty remark would match a blank subtitle and let a mistyped key pass.
        if (want.empty()) return engine::Error{"there is no remark " + args[0]};
        std::string have = subtitle();
        if (have != want) return engine::Error{"the subtitle is \"" + have + "\""};
        return true;
    }
    if (what == "music") {
        if (args.size() != 1) return engine::Error{"usage: expect music ID"};
        const std::string& have = SoundManager::getInstance().currentId;
        if (have != args[0]) return engine::Error{"the music is \"" + have + "\""};
        return true;
    }
    return engine::Error{"unknown expectation " + std::string(what)};
}

// Keep this list in step with the handlers: command() deals with set, give and goto itself, and
// InventoryDriver::run() with the other seven.
std::vector<std::string_view> GameAutomation::commands() const {
    return {"set", "give", "goto", "use", "open", "combine", "burn", "read", "flip", "abandon"};
}

engine::Result<bool> GameAutomation::command(std::string_view verb,
                                             const std::vector<std::string>& args,
                                             engine::ScriptSteps& steps) {
    if (verb == "goto") return gotoScene(args);
    if (verb == "set") return setState(args);
    if (verb == "give") {
        if (args.size() != 1) return engine::Error{"usage: give ITEM"};
        ItemManager::getInstance().newItem(args[0]);
        return true;
    }
    // The driver lives for one command only, so nothing about the inventory carries over to the
    // next.
    return InventoryDriver(steps).run(verb, args);
}

engine::Result<bool> GameAutomation::setState(const std::vector<std::string>& args) {
    if (args.size() < 2) return engine::Error{"usage: set NAME VALUE"};
    std::string value;
    for (std::size_t i = 1; i < args.size(); ++i) value += (i > 1 ? " " : "") + args[i];
    const std::string& name = args[0];
    // The field's type decides how the text is read, so an unknown name is refused before the
    // value is looked at.
    std::optional<FieldType> type = GameStatus::fieldType(name);
    if (!type) return engine::Error{"the game state has no field " + name};
    std::optional<GameValue> read = GameValue::readAs(*type, value);
    if (!read) {
        return engine::Error{name + " is " + std::string(describe(*type)) + "; \"" + value +
                             "\" is not one"};
    }
    GameStatus& status = GameStatus::getInstance();
    if (name == "isGameStated") {
        status.isGameStated = read->flag();
    } else if (name == "language") {
        // The language and isGameStated are plain members, not stored values, and must be caught
        // before the general case, just as in stateText().
        status.language = read->text();
    } else if (GameStatus::isTransient(name)) {
        return engine::Error{name + " is not set by scripts"};
    } else {
        status.set(name, std::move(*read));
    }
    return true;
}

engine::Result<bool> GameAutomation::gotoScene(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return engine::Error{"usage: goto CLASS [ROOM]"};
    if (!SceneFactory::exists(args[0])) return engine::Error{"no scene class " + args[0]};
    Scene* out = currentScene();
    if (!out || !out->onStage()) return engine::Error{"no scene is showing to leave"};
    // Asked before the new scene is created, so a refused goto builds nothing.
    if (SceneManager::getInstance().switching()) return engine::Error{"a switch is under way"};
    auto in = SceneFactory::create(args[0], args.size() == 2 ? args[1] : "");
    // The entry label is looked up in the new scene's clip, not in the one being left.
    std::string entry = firstEntryId(*in);
    if (!SceneManager::getInstance().switchScene(out->sharedAs<Scene>(), in, "", entry))
        return engine::Error{"the switch was refused"};
    // Success means the switch was accepted. While the scene manager reports it as running,
    // waitingForPlayer() stays false.
    return true;
}

engine::Result<bool> GameAutomation::type(std::string_view text) {
    if (!engine::Platform::get().stage().typeText(text))
        return engine::Error{"no text input has the focus"};
    return true;
}
