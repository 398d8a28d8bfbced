// The text documents' loader: five documents, cut from the input at each byte 0x01, load with
// whatever they hold; each one that is sound on its own keeps its texts, whatever the others
// hold; and every look-up answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzPlatform.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"

namespace {

bool soleRootIs(const pugi::xml_document& document, std::string_view name) {
    int elements = 0;
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling()) {
        elements += n.type() == pugi::node_element;
    }
    return elements == 1 && name == document.document_element().name();
}

}  // namespace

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
    for (std::size_t i = 0; i < 5; ++i) {
        pugi::xml_document alone;
        const char* name = TextContentManager::DOCUMENTS[i].data();
        const bool sound =
            alone.load_buffer(documents[i].data(), documents[i].size()) && soleRootIs(alone, name);
        if (sound != static_cast<bool>(texts.xmllist().child(name))) std::abort();
    }
    for (const char* language : {"cn", "en"}) {
        GameStatus::getInstance().language = language;
        texts.getLabel("new_game");
        texts.getItemName("watch");
        texts.getItemName("aspirin^gancao");
        texts.getDiaSubtitle("dog1");
    }
    return 0;
}
