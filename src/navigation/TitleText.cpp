/*
 * Builds a title clip from the asset library, closes it to the pointer and writes the text into
 * the field nested in its panel. A missing clip gives null; a missing field is only reported, and
 * the clip is still returned without the text.
 */
#include "navigation/TitleText.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"

std::shared_ptr<engine::Clip> TitleText::create(const std::string& text) {
    auto title = engine::Clip::create(engine::Platform::get().assets(), "titleText");
    if (!title) {
        engine::ContentFaults::report("asset library has no clip titleText");
        return nullptr;
    }
    title->setName("title");
    title->setMouseEnabled(false);
    title->setMouseChildren(false);
    if (engine::TextField* tf = field(title.get())) {
        tf->setText(text);
        tf->setCacheAsPicture(true);
    } else {
        engine::ContentFaults::report("titleText has no text field panel/tf");
    }
    return title;
}

// Each step passes null on, so a null title or a missing panel gives null instead of a crash.
engine::TextField* TitleText::field(engine::Clip* title) {
    auto* panel = title ? title->childAs<engine::Container>("panel") : nullptr;
    return panel ? panel->childAs<engine::TextField>("tf") : nullptr;
}
