// The automation script reader and parser: any input is refused with a reason or played step by
// step against a game that waits for the player, and every step passes or fails with a reason.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzPlatform.h"
#include "engine/automation/ScriptFile.h"
#include "engine/automation/ScriptRunner.h"
#include "support/IdleGame.h"

using testing_support::IdleGame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Platform& platform = fuzzPlatform();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    engine::Result<std::string> script = engine::ScriptFile::fromStream(in, "fuzz");
    if (!script) return 0;
    IdleGame game;
    std::ostringstream out;
    engine::ScriptRunner runner(
        platform, game,
        {[&](double ms) { platform.advance(ms); },
         [](const std::string&) -> engine::Result<bool> { return true; }, [] { return false; }},
        out);
    runner.run(script.value());
    return 0;
}
