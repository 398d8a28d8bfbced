// The saved-game text reader: any text applies without harm, and what it leaves behind writes out
// as a saved game that reads back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzPlatform.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SaveAndLoadManager.h"

namespace {

std::string appliedAndWritten(std::string_view text) {
    GameStatus::reset();
    ItemManager::reset();
    SaveAndLoadManager::applySaveText(text);
    return SaveAndLoadManager::buildSaveText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzPlatform();
    const std::string written =
        appliedAndWritten(std::string_view(reinterpret_cast<const char*>(data), size));
    if (appliedAndWritten(written) != written) std::abort();
    return 0;
}
