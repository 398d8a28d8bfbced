#include "Main.h"

#include <cstdio>

#include "constants/Game.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Stage.h"
#include "engine/platform/Platform.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/MobileEventManager.h"
#include "managers/SaveAndLoadManager.h"
#include "managers/SceneManager.h"
#include "managers/ScoreSettings.h"
#include "managers/ServerManager.h"
#include "managers/TextContentManager.h"
#include "managers/VoiceManager.h"
#include "engine/platform/ContentFaults.h"
#include "scenes/LoadScene.h"
#include "scenes/SceneFactory.h"
#include "world/RuleBook.h"
#include "world/World.h"
#include "utils/MusicClipSource.h"
#include "utils/RootSoundSource.h"
#include "utils/SoundManager.h"

namespace {

// The root on the stage, whose whole-stage input `stageInput` gives; null when none is.
Main* rootOnStage = nullptr;

constexpr std::string_view STAGE_POINTER_TYPES[] = {
    engine::PointerEvent::DOWN, engine::PointerEvent::MOVE, engine::PointerEvent::UP,
    engine::PointerEvent::TAP};

}  // namespace

Main::Main() {
    setName("main");
    sceneMask_ = std::make_shared<engine::Shape>(
        engine::Rect{0, 0, Game::STAGE_WIDTH, Game::STAGE_HEIGHT}, engine::Color{0, 0, 0, 255});
    sceneStage_ = std::make_shared<engine::Container>();
    itemStage_ = std::make_shared<engine::Container>();
    subtitle_ = std::make_shared<engine::Container>();
    addedListener_ = {*this, engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { onAdd(); }};
}

Main::~Main() { stopHearingStage(); }

engine::EventDispatcher* Main::stageInput() {
    return rootOnStage ? &rootOnStage->stageInput_ : nullptr;
}

void Main::onAddedToStage() {
    if (engine::Stage* s = stage()) hearStage(*s);
}

void Main::onRemovedFromStage() { stopHearingStage(); }

void Main::hearStage(engine::Stage& stage) {
    stopHearingStage();
    // Every pointer event that bubbles ends at the stage, as do those that hit nothing.
    for (std::string_view type : STAGE_POINTER_TYPES) {
        stageListeners_.emplace_back(stage, type, [this](engine::Event& e) {
            auto* pointer = dynamic_cast<engine::PointerEvent*>(&e);
            if (!pointer) return;
            engine::PointerEvent again(pointer->type(), pointer->stagePoint());
            stageInput_.dispatchEvent(again);
        });
    }
    rootOnStage = this;
}

void Main::stopHearingStage() {
    stageListeners_.clear();
    if (rootOnStage == this) rootOnStage = nullptr;
}

void Main::shutDown() {
    SceneManager::reset();
    SceneFactory::uninstallWorld();
    MobileEventManager::reset();
    TextContentManager::reset();
    SoundManager::shutDown();
    VoiceManager::reset();
    ItemManager::reset();
    GameStatus::reset();
    ScoreSettings::forget();
}

void Main::onAdd() {
    // Start-up runs once, however often the root is put on the stage.
    addedListener_.cancel();
    reset();
    setHandCursor(true);
    initGame();
}

void Main::reset() {
    GameStatus::reset();
    MobileEventManager::reset();
    MobileEventManager::getInstance().init(*this);
    SceneManager::reset();
    ItemManager::reset();
    VoiceManager::reset();
}

void Main::initGame() {
    TextContentManager::reset();
    SceneManager::getInstance();
    SaveAndLoadManager::checkExtra();
    VoiceManager::getInstance().create();
    installWorld();
    // The documents must be read before the loading screen draws the medicine order from them.
    createSubtitle();
    createSceneStage();
    createItemStage();
    registerSounds();
    addChild(sceneStage_);
    addChild(itemStage_);
    addChild(subtitle_);
    if (!SaveAndLoadManager::checkInstall()) {
        std::fputs("track os\n", stderr);
        ServerManager::create()->trackingOS();
    }
}

void Main::installWorld() {
    auto dir = engine::Platform::get().config().resourceDir / "world";
    auto world = World::loadOrReport(dir, [](const std::string& f) { engine::ContentFaults::report(f); });
    SceneFactory::installWorld(std::make_shared<const World>(std::move(world)), RuleBook::game());
}

void Main::createSubtitle() {
    subtitle_->setName("subtitle");
    subtitle_->setPosition(Game::STAGE_WIDTH / 2, Game::STAGE_HEIGHT);
    // Subtitles take no taps: what lies beneath them must stay reachable.
    subtitle_->setMouseEnabled(false);
    subtitle_->setMouseChildren(false);
    TextContentManager::getInstance().init(
        *subtitle_, engine::Platform::get().config().resourceDir / "content");
}

void Main::createSceneStage() {
    sceneStage_->setName("sceneStage");
    // The loading screen plays its entry by itself; the scene manager is not involved yet.
    sceneStage_->addChild(std::make_shared<LoadScene>());
    sceneMask_->setName("sceneMask");
    // The mask is not drawn; it only cuts the scene stage to the 600 x 400 frame.
    sceneMask_->setVisible(false);
    addChild(sceneMask_);
    sceneStage_->setMaskRect(sceneMask_->rect());
}

void Main::createItemStage() {
    itemStage_->setName("itemStage");
    ItemManager::getInstance().initStage(*itemStage_);
}

namespace {
// Each music track and the library clip that plays it, in the order of registering.
constexpr std::pair<const char*, const char*> MUSIC_TRACKS[] = {
    {"start", "StartSound"},       {"office", "SceneSound05"},    {"hospital", "SceneSound01"},
    {"house", "SceneSound02"},     {"task", "SceneSound04"},      {"bridge", "SceneSound03"},
    {"credit", "EndingSound"},     {"doctor01", "DoctorSound01"}, {"doctor02", "DoctorSound02"},
    {"oldguy01", "OldGuySound01"},
};
}  // namespace

std::vector<std::string_view> Main::musicTrackIds() {
    std::vector<std::string_view> ids;
    for (auto [id, clip] : MUSIC_TRACKS) ids.emplace_back(id);
    return ids;
}

void Main::registerSounds() {
    if (SaveAndLoadManager::isExtraMode()) return;
    SoundManager& sound = SoundManager::getInstance();
    sound.registerSound(std::make_shared<RootSoundSource>(), "application", false, true, 1);
    for (auto [id, clip] : MUSIC_TRACKS) {
        sound.registerSound(std::make_shared<MusicClipSource>(clip), id, false, true, 1,
                            "application");
    }
    sound.fade("application", -1, 1);
}
