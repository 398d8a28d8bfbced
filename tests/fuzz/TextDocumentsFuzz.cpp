// The text documents' loader: five documents, cut from the input at each byte 0x01, load with
// whatever they hold, and every look-up answers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzPlatform.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzPlatform();
    std::string documents[5];
    std::size_t which = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && which < 4) {
            ++which;
            continue;
        }
        documents[which] += static_cast<char>(data[i]);
    }
    TextContentManager::reset();
    TextContentManager& texts = TextContentManager::getInstance();
    texts.initFromText(nullptr, documents);
    for (const char* language : {"cn", "en"}) {
        GameStatus::getInstance().language = language;
        texts.getLabel("new_game");
        texts.getItemName("watch");
        texts.getItemName("aspirin^gancao");
        texts.getDiaSubtitle("dog1");
    }
    return 0;
}
