/*
 * Plays sources through SDL_mixer by giving source n the channel n - 1. Each operation changes
 * levels_ first and touches the mixer only while the device is open, so levels_ holds the full
 * state even without sound. That is what lets update() open the device late and catchUp() bring
 * the mixer level with it. Chunks are cached by track name in sounds_, shared by the sources of
 * one track, and freed in the destructor.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// SDL_mixer keeps one device for the whole process.
bool deviceTaken = false;

// Channels beyond our sources, for sounds that others play on any free channel.
constexpr int SPARE_CHANNELS = 8;

void report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

MixerAudio::MixerAudio(MusicSynth music, const VirtualClock* clock,
                       std::optional<std::filesystem::path> dropInDir, Opening opening)
    : music_(std::move(music)), dropInDir_(std::move(dropInDir)), levels_(clock) {
    if (opening == Opening::Now) {
        open_ = openDevice();
    } else {
        waitsForUpdate_ = true;
    }
}

void MixerAudio::update() {
    if (!waitsForUpdate_) return;
    // Cleared before the attempt, so that a device that fails to open is not tried again, and
    // reported again, on every frame.
    waitsForUpdate_ = false;
    open_ = openDevice();
    if (open_) catchUp();
}

void MixerAudio::catchUp() {
    const auto count = static_cast<std::uint32_t>(levels_.sourceCount());
    if (count == 0) return;
    // Ids run from 1 without gaps, so making room for the highest one makes room for all.
    reserveChannels(SourceId{count});
    for (std::uint32_t i = 1; i <= count; ++i) {
        applyVolume(SourceId{i});
        // start() would return early here, because levels_ already counts the source as playing;
        // play() reaches the mixer directly.
        if (levels_.playing(SourceId{i})) play(SourceId{i});
    }
}

MixerAudio::~MixerAudio() {
    // An instance that never opened the device has no chunks, and must leave deviceTaken alone,
    // since the flag may belong to another instance.
    if (!open_) return;
    // The channels stop first, because they read from the chunks and sample buffers released next.
    // The sample vectors themselves go with sounds_, after this body.
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : sounds_) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceTaken = false;
}

// Takes the device or leaves nothing behind: each failure after SDL_InitSubSystem undoes what was
// opened before it returns false. deviceTaken is set only on success, to match the destructor that
// clears it.
bool MixerAudio::openDevice() {
    if (deviceTaken) {
        report("sound off: the sound device is already in use by this program");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report(std::string("sound off: ") + SDL_GetError());
        return false;
    }
    // No changes allowed: SDL converts to whatever the hardware wants, and the music is made
    // in exactly this format.
    if (Mix_OpenAudioDevice(SAMPLE_RATE, AUDIO_S16SYS, MusicSynth::CHANNELS, 1024, nullptr, 0) !=
        0) {
        report(std::string("sound off: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels != MusicSynth::CHANNELS || frequency <= 0) {
        report("sound off: the sound device does not play 16-bit stereo");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Tracks are rendered at the rate the mixer reports, so this must be set before the first
    // chunkFor().
    sampleRate_ = frequency;
    // An argument of -1 changes nothing and returns the current number of channels.
    allocatedChannels_ = Mix_AllocateChannels(-1);
    deviceTaken = true;
    return true;
}

SourceId MixerAudio::createSource(std::string_view trackName) {
    // The id is made even when the device is closed, so that ids stay a running count that
    // channelOf() and catchUp() can rely on.
    const SourceId id = levels_.createSource(trackName);
    if (!music_.has(trackName) && !dropInFile(trackName))
        report("no music named " + std::string(trackName) + ": a quiet tone plays instead");
    if (!open_) return id;
    reserveChannels(id);
    applyVolume(id);
    return id;
}

// Grows in steps to avoid allocating for each new source: with 8 channels, source 9 asks for 9 + 8
// = 17, and sources up to 17 then fit without another call.
void MixerAudio::reserveChannels(SourceId upTo) {
    const int needed = static_cast<int>(upTo.value);
    if (needed > allocatedChannels_)
        allocatedChannels_ = Mix_AllocateChannels(needed + SPARE_CHANNELS);
    // Sounds played on "any free channel" keep off the channels of our sources.
    Mix_ReserveChannels(needed);
}

void MixerAudio::start(SourceId id) {
    // A source already playing plays on; an id that is not ours is ignored.
    if (!id.valid() || id.value > levels_.sourceCount() || levels_.playing(id)) return;
    levels_.start(id);
    if (open_) play(id);
}

// Needs an open device. If no chunk can be made or the channel does not start, levels_ still
// counts the source as playing; it is merely not heard.
void MixerAudio::play(SourceId id) {
    Mix_Chunk* chunk = chunkFor(levels_.trackName(id));
    if (!chunk) return;
    // Set before the channel starts, so that the track does not begin at an older level.
    applyVolume(id);
    if (Mix_PlayChannel(channelOf(id), chunk, -1) < 0) {
        report("cannot play " + std::string(levels_.trackName(id)) + ": " + Mix_GetError());
    }
}

void MixerAudio::stop(SourceId id) {
    levels_.stop(id);
    // The check matters: Mix_HaltChannel(-1) would halt every channel, not none.
    if (channelOf(id) >= 0) Mix_HaltChannel(channelOf(id));
}

void MixerAudio::setVolume(SourceId id, double volume) {
    levels_.setVolume(id, volume);
    applyVolume(id);
}

void MixerAudio::setMasterVolume(double volume) {
    levels_.setMasterVolume(volume);
    // The mixer is given one combined volume per channel, so a new master volume has to be worked
    // into each of them, including those of stopped sources.
    for (std::uint32_t i = 1; i <= levels_.sourceCount(); ++i) applyVolume(SourceId{i});
}

int MixerAudio::channelOf(SourceId id) const {
    if (!open_ || !id.valid() || id.value > levels_.sourceCount()) return -1;
    return static_cast<int>(id.value) - 1;
}

Mix_Chunk* MixerAudio::chunkFor(std::string_view trackName) {
    auto found = sounds_.find(trackName);
    // A null chunk is cached too, so a track that failed once is neither loaded nor reported
    // again.
    if (found != sounds_.end()) return found->second.chunk;
    // Map entries stay where they are when others are added, so this reference, and the samples
    // the chunk points to, remain valid.
    Sound& sound = sounds_[std::string(trackName)];
    sound.chunk = droppedInChunk(trackName);
    if (sound.chunk) return sound.chunk;
    sound.samples = music_.render(trackName, sampleRate_);
    // The chunk plays the samples where they lie; they live as long as the chunk.
    sound.chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                          static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
    if (!sound.chunk) report("cannot play " + std::string(trackName) + ": " + Mix_GetError());
    return sound.chunk;
}

std::optional<std::filesystem::path> MixerAudio::dropInFile(std::string_view trackName) const {
    if (!dropInDir_) return std::nullopt;
    for (const char* ending : DROP_IN_ENDINGS) {
        std::filesystem::path file = *dropInDir_ / (std::string(trackName) + ending);
        std::error_code ec;
        // With the error code overload a path that cannot be examined counts as missing instead of
        // throwing, and the next ending is tried.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

// The mixer's own decoders read the file whole, converted to the device's format, so it loops
// on its channel just as a synthesised track does.
Mix_Chunk* MixerAudio::droppedInChunk(std::string_view trackName) const {
    const auto file = dropInFile(trackName);
    if (!file) return nullptr;
    if (Mix_Chunk* chunk = Mix_LoadWAV(file->c_str())) return chunk;
    report("music file " + file->string() + " cannot be played (" + Mix_GetError() +
           "): the synthesised track plays instead");
    return nullptr;
}

void MixerAudio::applyVolume(SourceId id) {
    const int channel = channelOf(id);
    // Passing -1 on to Mix_Volume would set the volume of all channels.
    if (channel < 0) return;
    // Takes the source's own volume, not its audible level, so a stopped source's channel is set
    // as well. Own volume 0.5 under master 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
    const double level = levels_.volume(id) * levels_.masterVolume();
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

}  // namespace engine
