#pragma once

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "engine/platform/Timer.h"
#include "utils/SingleInstance.h"

namespace engine {
class Clip;
class Container;
}  // namespace engine

/// Every text the game shows, in the current language, from the five documents joined into one;
/// and the subtitle layer: one line at the bottom of the stage that slides in, stays for a time
/// that grows with its length, and slides out. A missing key or language reads as "".
class TextContentManager {
public:
    /// The documents, in the order in which they are joined.
    static constexpr std::string_view DOCUMENTS[] = {"subtitle", "items", "labels", "medicine",
                                                     "books"};
    /// How long a subtitle stays: a base plus a time per shown character, by language.
    static constexpr double HIDE_BASE_MS = 1000;
    static constexpr double HIDE_PER_CHAR_CN_MS = 100;
    static constexpr double HIDE_PER_CHAR_EN_MS = 60;

    static TextContentManager& getInstance();
    static void reset();

    /// Keeps the layer and reads the documents from `contentDir`.
    void init(engine::Container& layer, const std::filesystem::path& contentDir);
    /// Reads the documents from text (tests give their own).
    void initFromText(engine::Container* layer, const std::string (&documents)[5]);

    std::string getLabel(std::string_view key) const;
    std::string getItemName(std::string_view itemId) const;
    std::string getDiaSubtitle(std::string_view key) const;
    /// The joined document, for look-ups of other kinds (item attributes, pages, lines).
    const pugi::xml_node xmllist() const { return document_.child("main"); }
    /// The text of a node's child named after the current language.
    static std::string textIn(pugi::xml_node node);

    void updateDiaSubtitle(std::string_view key, bool hideAfterWhile = true);
    void updateItemSubtitle(std::string_view itemId);
    void updatePlaneSubtitle(std::string_view text = "", bool hideAfterWhile = true);

    /// The subtitle clip shown last and not yet told to slide out.
    engine::Clip* currentSubtitle() const { return currentSubtitle_.get(); }
    /// How long the hide timer waits for this text in the current language.
    static double hideDelay(std::string_view shownText);

private:
    friend class SingleInstance<TextContentManager>;
    TextContentManager() = default;
    void clearLayer();
    void hideCurrent();

    pugi::xml_document document_;
    engine::Container* layer_ = nullptr;
    std::shared_ptr<engine::Clip> currentSubtitle_;
    std::unique_ptr<engine::Timer> hideTimer_;
};
