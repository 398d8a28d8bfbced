/*
 * Joins the text documents under one `main` element, answers look-ups from it and drives the
 * subtitle layer. The subtitle calls turn a key or item id into text and end in
 * `updatePlaneSubtitle()`, which clears the layer, fits a new clip to the text and may start the
 * hide timer. `hideCurrent()` then only starts the slide-out; the clip's own "FINISHED_OUTRO"
 * listener removes it. Initialisation must come first, since it sets the layer and creates the
 * timer.
 */
#include "managers/TextContentManager.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Container.h"
#include "engine/core/LineIndex.h"
#include "engine/core/Result.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/Platform.h"
#include "engine/text/HtmlText.h"
#include "engine/timeline/Clip.h"
#include "managers/GameStatus.h"
#include "managers/VoiceManager.h"

namespace {

// Binary mode keeps the bytes as they are on disk. An unreadable file comes out as "", which
// `parseDocument()` then refuses, so the other documents still load.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "text document %s cannot be read\n", path.string().c_str());
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t codePoints(std::string_view utf8) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte Chinese
    // character followed by "a" is 4 bytes but counts as 2.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement that contains `what` is not
    // replaced again without end. `what` must not be empty, or the loop would not finish.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Stretches the backdrop to the height and sets it on the layer's origin, the stage's bottom
// edge, so that it reaches up behind the text and nothing of it lies below the stage.
void standOnBottomEdge(engine::DisplayObject& backdrop, float height) {
    engine::Rect art = backdrop.localBounds();
    // The floor of 1 avoids dividing by zero for art without height. For art from -10 to 40 and a
    // height of 80, the scale is 1.6 and y is -64, so it spans -80 to 0.
    float scale = height / std::max(1.0f, art.h);
    backdrop.setScaleY(scale);
    backdrop.setY(-(art.y + art.h) * scale);
}

/// Parses one document and checks that its one root element bears its name.
engine::Result<bool> parseDocument(pugi::xml_document& into, std::string_view name,
                                   const std::string& text) {
    const std::string what = std::string(name) + ".xml";
    pugi::xml_parse_result parsed = into.load_buffer(text.data(), text.size());
    if (!parsed) {
        engine::LineIndex lines(text);
        return engine::Error{what + ":" + std::to_string(lines.lineAt(parsed.offset)) +
                             " does not parse: " + parsed.description() +
                             "; its texts are left out"};
    }
    std::size_t roots = 0;
    // The elements are counted because pugixml accepts several at the top level and
    // `document_element()` would return just the first. Comments and declarations do not count.
    for (pugi::xml_node n = into.first_child(); n; n = n.next_sibling()) {
        roots += n.type() == pugi::node_element;
    }
    if (roots != 1 || name != into.document_element().name()) {
        return engine::Error{what + " must hold one <" + std::string(name) +
                             "> element; its texts are left out"};
    }
    return true;
}

}  // namespace

TextContentManager& TextContentManager::getInstance() {
    return SingleInstance<TextContentManager>::get();
}

void TextContentManager::reset() { SingleInstance<TextContentManager>::drop(); }

void TextContentManager::init(engine::Container& layer, const std::filesystem::path& contentDir) {
    std::string documents[5];
    for (std::size_t i = 0; i < 5; ++i) {
        documents[i] = readFile(contentDir / (std::string(DOCUMENTS[i]) + ".xml"));
    }
    initFromText(&layer, documents);
}

void TextContentManager::initFromText(engine::Container* layer, const std::string (&documents)[5]) {
    // The layer is not owned and must outlive its use here. It may be null: look-ups then work and
    // no subtitle is shown.
    layer_ = layer;
    // Starting from an empty document makes a repeated call replace the texts instead of adding to
    // them. Nodes obtained earlier from `xmllist()` become invalid.
    document_.reset();
    pugi::xml_node main = document_.append_child("main");
    for (std::size_t i = 0; i < 5; ++i) {
        // Each document on its own, so that a broken one cannot swallow the next.
        pugi::xml_document one;
        engine::Result<bool> parsed = parseDocument(one, DOCUMENTS[i], documents[i]);
        if (!parsed) {
            std::fprintf(stderr, "text documents: %s\n", parsed.error().message.c_str());
            continue;
        }
        // A deep copy, because `one` is destroyed at the end of this pass.
        main.append_copy(one.document_element());
    }
    hideTimer_ = std::make_unique<engine::Timer>();
}

std::string TextContentManager::textIn(pugi::xml_node node) {
    if (!node) return {};
    return node.child(GameStatus::getInstance().language.c_str()).text().get();
}

std::string TextContentManager::getLabel(std::string_view key) const {
    return textIn(xmllist().child("labels").child(std::string(key).c_str()));
}

std::string TextContentManager::getDiaSubtitle(std::string_view key) const {
    return textIn(xmllist().child("subtitle").child("dia").child(std::string(key).c_str()));
}

// An id with "^" names a combination: "a^b" fills the "{a}" and "{b}" places of the `combine` text
// with the names of both parts. For "a^b^c" the parts are "a" and "b"; the rest is ignored.
// Neither part holds a "^", so the recursion goes one level deep.
std::string TextContentManager::getItemName(std::string_view itemId) const {
    pugi::xml_node items = xmllist().child("items");
    std::size_t hat = itemId.find('^');
    if (hat == std::string_view::npos) return textIn(items.child(std::string(itemId).c_str()));
    std::string_view first = itemId.substr(0, hat);
    std::string_view rest = itemId.substr(hat + 1);
    std::string_view second = rest.substr(0, rest.find('^'));
    std::string name = textIn(items.child("combine"));
    replaceAll(name, "{a}", getItemName(first));
    replaceAll(name, "{b}", getItemName(second));
    return name;
}

double TextContentManager::hideDelay(std::string_view shownText) {
    // Any language other than "en" takes the slower rate. Ten characters wait 1000 + 10 * 60 =
    // 1600 ms in English and 1000 + 10 * 100 = 2000 ms otherwise.
    double perChar =
        GameStatus::getInstance().language == "en" ? HIDE_PER_CHAR_EN_MS : HIDE_PER_CHAR_CN_MS;
    return HIDE_BASE_MS + static_cast<double>(codePoints(shownText)) * perChar;
}

void TextContentManager::updateDiaSubtitle(std::string_view key, bool hideAfterWhile) {
    updatePlaneSubtitle(getDiaSubtitle(key), hideAfterWhile);
    // The voice is requested even when the key has no subtitle text.
    VoiceManager::getInstance().playVoice(key);
}

void TextContentManager::updateItemSubtitle(std::string_view itemId) {
    // No timer is started, so the name stays until another subtitle call replaces or clears it.
    updatePlaneSubtitle(getItemName(itemId), false);
}

void TextContentManager::clearLayer() {
    // Also takes off a clip that is still sliding out and is no longer `currentSubtitle_`.
    if (layer_) layer_->removeChildren();
    currentSubtitle_.reset();
    // Otherwise the timer of the old subtitle could fire and hide the next one early.
    if (hideTimer_) hideTimer_->stop();
}

void TextContentManager::updatePlaneSubtitle(std::string_view text, bool hideAfterWhile) {
    clearLayer();
    // Empty text thus serves to clear the layer at once, without a slide-out.
    if (text.empty() || !layer_) return;
    auto clip = engine::Clip::create(engine::Platform::get().assets(), "AssetSubtitle");
    if (!clip) {
        std::fprintf(stderr, "asset library has no clip AssetSubtitle\n");
        return;
    }
    auto* holder = clip->childAs<engine::Clip>("tf");
    auto* field = holder ? holder->childAs<engine::TextField>("tf") : nullptr;
    auto* bg = holder ? holder->childAs<engine::DisplayObject>("bg") : nullptr;
    if (field) {
        field->setHtmlText(text);
        // The text must be set before it is measured. For a text 20 high the box becomes 25, its y
        // -30 and the backdrop 40, which leaves 5 below the box and 10 above it.
        field->setSize(field->textWidth() + 5, field->textHeight() + 5);
        field->setX(-field->textWidth() / 2);
        field->setY(-field->boxHeight() - 5);
        if (bg) standOnBottomEdge(*bg, field->boxHeight() + 15);
    }
    clip->gotoAndPlay("UP");
    // The clip takes itself off when it has slid out; it needs nothing of the manager for that.
    std::weak_ptr<engine::Clip> weak = clip;
    clip->addEventListener("FINISHED_OUTRO", [weak](engine::Event&) {
        if (auto c = weak.lock()) {
            c->removeAllEventListeners();
            if (c->parent()) c->parent()->removeChild(c.get());
        }
    });
    layer_->addChild(clip);
    currentSubtitle_ = clip;
    if (hideAfterWhile) {
        // The markup is stripped first, so that only characters the player sees lengthen the wait.
        hideTimer_->start(hideDelay(engine::HtmlText::plainText(text)), [this] { hideCurrent(); });
    }
}

void TextContentManager::hideCurrent() {
    hideTimer_->stop();
    if (!currentSubtitle_) return;
    currentSubtitle_->stop();
    currentSubtitle_->gotoAndPlay("DOWN");
    // The layer still holds the clip while it slides out; letting go here makes
    // `currentSubtitle()` null from now on.
    currentSubtitle_.reset();
}
