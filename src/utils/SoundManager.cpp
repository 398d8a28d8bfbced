/*
 * Keeps the sound items in one list, linked by raw parent pointers, and pushes volumes down to
 * their sources. A fade drives update on each tween step, which stores the item's own level,
 * multiplies it by the parent's audible level and passes the product on to the item and its direct
 * children. Parents must be registered before their children, because registerSound looks them up
 * at once.
 */
#include "utils/SoundManager.h"

#include <algorithm>

#include "utils/SoundType.h"

SoundManager& SoundManager::getInstance() { return SingleInstance<SoundManager>::get(); }

void SoundManager::shutDown() { SingleInstance<SoundManager>::drop(); }

void SoundManager::registerSound(std::shared_ptr<SoundSource> source, const std::string& id,
                                 bool startPlaying, bool startSilent, double volume,
                                 const std::string& parentId) {
    bool display = source->kind() == SoundType::DISPLAY_OBJECT;
    SoundItem* parent = display ? nullptr : getSoundById("application");
    // A given parent id replaces the default, even for display sources; an unknown one leaves the
    // item without a parent, at its own volume alone.
    if (!parentId.empty()) parent = getSoundById(parentId);
    double setting = startSilent ? 0 : volume;
    source->setVolume(setting);
    if (startPlaying && source->restingOnFirstFrame()) source->playFromSecondFrame();
    // A known id only swaps the source: the item keeps its level, parent, super volume and running
    // fade.
    if (SoundItem* existing = getSoundById(id)) {
        existing->ref = std::move(source);
        return;
    }
    auto item = std::make_unique<SoundItem>();
    item->id = id;
    item->type = std::string(source->kind());
    item->ref = std::move(source);
    item->ownST = setting;
    item->parent = parent;
    // Kept even when starting silent: registered silently with volume 0.6, the item starts at 0
    // and a later fade to 1 ends at 0.6.
    item->superVolume = volume;
    update(*item);
    sounds_.push_back(std::move(item));
}

void SoundManager::removeSoundById(std::string_view id) {
    auto it =
        std::find_if(sounds_.begin(), sounds_.end(), [&](const auto& s) { return s->id == id; });
    if (it == sounds_.end()) return;
    // Children must be detached before the erase frees the item their parent pointers refer to.
    for (auto& s : sounds_) {
        if (s->parent == it->get()) s->parent = nullptr;
    }
    sounds_.erase(it);
}

SoundItem* SoundManager::getSoundById(std::string_view id) {
    for (auto& s : sounds_) {
        if (s->id == id) return s.get();
    }
    return nullptr;
}

double SoundManager::audibleVolume(const SoundItem& item) const {
    return item.parent ? audibleVolume(*item.parent) * item.ownST : item.ownST;
}

void SoundManager::update(SoundItem& item, std::optional<double> setting) {
    if (setting) item.ownST = *setting;
    double audible = audibleVolume(item);
    if (item.ref) item.ref->setVolume(audible);
    for (auto& child : sounds_) {
        if (child->parent == &item && child->ref) child->ref->setVolume(audible * child->ownST);
    }
}

void SoundManager::fade(std::string_view id, double from, double to,
                        std::optional<FadeOptions> options) {
    SoundItem* item = getSoundById(id);
    if (!item) return;
    if (item->ref && item->ref->restingOnFirstFrame()) item->ref->playFromSecondFrame();
    // With an own level of 0.3 and a super volume of 0.6, fading from -1 to 1 runs from 0.3 to
    // 0.6.
    double start = from == -1 ? item->ownST : from;
    double target = to * item->superVolume;
    double seconds = options ? options->time : DEFAULT_FADE_SECONDS;
    if (!item->fade) item->fade = std::make_unique<engine::Tween>();
    // The callback may hold the raw pointer because the item owns its tween and stays at the same
    // address when the list grows.
    item->fade->start(start, target, seconds * 1000, [this, item](double v) { update(*item, v); });
}

void SoundManager::fadeOutCurrent(std::optional<FadeOptions> options) {
    if (!currentId.empty()) fade(currentId, -1, 0, options);
}

void SoundManager::cross(std::string_view targetId, std::string_view sourceId,
                         std::optional<FadeOptions> options) {
    std::string source = sourceId.empty() ? currentId : std::string(sourceId);
    // Fading the same item up and then down would leave it silent, since the second fade reuses
    // its tween.
    if (targetId == source) {
        fade(targetId, -1, 1, options);
        return;
    }
    fade(targetId, -1, 1, options);
    fade(source, -1, 0, options);
    currentId = std::string(targetId);
}
