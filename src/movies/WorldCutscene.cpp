/*
 * Plays a cutscene from a description row: the row picks the clip, the music for each stage and
 * the reactions to run. Each override calls the `Movie` step first and then applies what the row
 * says for that moment. Cues of the clip's own are heard from construction until removal.
 */
#include "movies/WorldCutscene.h"

#include <charconv>

#include "managers/GameStatus.h"
#include "utils/SoundManager.h"
#include "world/ReactionRunner.h"
#include "world/World.h"

namespace {
constexpr std::string_view FADE_OUT = "fade-out";
}

WorldCutscene::WorldCutscene(std::shared_ptr<const World> world, const CutsceneRow& row,
                             std::string roomId)
    : Movie(row.movieId), world_(std::move(world)), row_(row) {
    if (!roomId.empty()) {
        setRoomId(roomId);
        GameStatus::getInstance().set("currentSceneRoomId", std::move(roomId));
    }
    setSceneClassName(row_.id);
    initScene(row_.id, createClip(row_.clipClass));
    listenToCues();
}

void WorldCutscene::listenToCues() {
    for (const CueRow& cue : row_.cues) {
        // The listener keeps a reference into the row's cues, so the row must stay in place for as
        // long as the listeners live.
        cueListeners_.emplace_back(*mainMovie(), cue.name, [this, &cue](engine::Event&) {
            applyMusic(cue.music);
            ReactionRunner::run(cue.reaction, *this, nullptr);
        });
    }
}

void WorldCutscene::removedHandler() {
    cueListeners_.clear();
    Movie::removedHandler();
}

void WorldCutscene::initButtons() {
    Movie::initButtons();
    ReactionRunner::runAll(row_.built, *this);
}

void WorldCutscene::playIntro(const std::string& id) {
    Movie::playIntro(id);
    applyMusic(row_.musicAtStart);
}

void WorldCutscene::introFinished() {
    Movie::introFinished();
    applyMusic(row_.musicAtEntered);
}

void WorldCutscene::next() {
    // The base hides the skip button before the end reaction runs.
    Movie::next();
    ReactionRunner::run(row_.end, *this, nullptr);
}

// "fade-out" (optionally "fade-out:SECONDS") fades the current music to silence; a track id
// cross-fades to that track.
void WorldCutscene::applyMusic(const std::string& music) {
    if (music.empty()) return;
    SoundManager& sound = SoundManager::getInstance();
    if (!music.starts_with(FADE_OUT)) {
        sound.cross(music);
        return;
    }
    SoundManager::FadeOptions options;
    // "fade-out:2.5" has 12 characters, more than 9, so the number is read from index 9. Plain
    // "fade-out" keeps the default time, as does text that is no number, since std::from_chars
    // then leaves its target unchanged.
    if (music.size() > FADE_OUT.size() + 1) {
        const char* first = music.data() + FADE_OUT.size() + 1;
        std::from_chars(first, music.data() + music.size(), options.time);
    }
    sound.fadeOutCurrent(options);
}
