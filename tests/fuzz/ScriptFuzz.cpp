// The automation script reader and parser: any input is refused with a reason or played step by
// step against a game that waits for the player, and every step passes or fails with a reason.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzPlatform.h"
#include "engine/automation/GameProbe.h"
#include "engine/automation/ScriptFile.h"
#include "engine/automation/ScriptRunner.h"

namespace {

/// A game that shows nothing and always waits for the player.
class IdleGame final : public engine::GameProbe {
public:
    std::string sceneId() override { return "none"; }
    engine::DisplayObject* pathRoot(std::string_view) override { return nullptr; }
    std::vector<std::string> hotspotPaths() override { return {}; }
    std::string subtitle() override { return ""; }
    std::vector<std::string> items() override { return {}; }
    bool waitingForPlayer() override { return true; }
    engine::Result<bool> expect(std::string_view, const std::vector<std::string>&) override {
        return true;
    }
    engine::Result<bool> command(std::string_view, const std::vector<std::string>&) override {
        return true;
    }
    engine::Result<bool> type(std::string_view) override { return true; }
};

}  // namespace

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
