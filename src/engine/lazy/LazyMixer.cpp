// SDL_mixer, opened when the window's sound device is first set up; it brings the decoders of
// many music formats that the game does not use.

#include <SDL_mixer.h>

#include "engine/lazy/LazyLibrary.h"

namespace {
// Keeps the name alone; the library is opened by the first Mix_ call below.
engine::LazyLibrary mixer("libSDL2_mixer-2.0.so.0");
}  // namespace

// Without the library this returns -1, the result of SDL_SetError, so the caller sees an ordinary
// failure to open the device and can read the reason from SDL_GetError(). The fallbacks further
// down fit a mixer that is not open: Mix_QuerySpec answers 0 for no open device, Mix_PlayChannel
// answers -1 for no channel, the chunk functions answer null, and the channel counts and volumes
// are 0. The procedures that close the device or free a chunk do nothing.
CORVANE_LAZY_FUNCTION(mixer, int, Mix_OpenAudioDevice,
                      (int frequency, Uint16 format, int channels, int chunk, const char* device,
                       int changes),
                      (frequency, format, channels, chunk, device, changes),
                      SDL_SetError("the sound mixing library is missing"))
CORVANE_LAZY_PROCEDURE(mixer, Mix_CloseAudio, (), ())
CORVANE_LAZY_FUNCTION(mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
                      (frequency, format, channels), 0)
CORVANE_LAZY_FUNCTION(mixer, int, Mix_AllocateChannels, (int count), (count), 0)
CORVANE_LAZY_FUNCTION(mixer, int, Mix_ReserveChannels, (int count), (count), 0)
CORVANE_LAZY_FUNCTION(mixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * samples, Uint32 length),
                      (samples, length), nullptr)
CORVANE_LAZY_PROCEDURE(mixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
CORVANE_LAZY_FUNCTION(mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
                      (channel, chunk, loops), -1)
CORVANE_LAZY_FUNCTION(mixer, int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
CORVANE_LAZY_FUNCTION(mixer, int, Mix_HaltChannel, (int channel), (channel), 0)
CORVANE_LAZY_FUNCTION(mixer, int, Mix_Playing, (int channel), (channel), 0)
CORVANE_LAZY_FUNCTION(mixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file),
                      (SDL_SetError("the sound library is missing"), nullptr))
CORVANE_LAZY_FUNCTION(mixer, Mix_Chunk*, Mix_GetChunk, (int channel), (channel), nullptr)
