/*
 * Lays out a row of tappable icons from left to right and passes the id of a tapped one to the
 * callback given at construction. `build()` starts over each time through `clear()`, which the
 * destructor also uses, so that no icon keeps a listener pointing at a bar that is gone.
 */
#include "managers/StatusBar.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/PointerEvent.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "engine/timeline/Clip.h"

StatusBar::StatusBar(std::function<void(const std::string&)> tapped) : tapped_(std::move(tapped)) {
    setName("statusBar");
}

StatusBar::~StatusBar() { clear(); }

void StatusBar::build(const std::vector<std::string>& statusList) {
    clear();
    const engine::AssetLibrary& library = engine::Platform::get().assets();
    float x = 0;
    for (const std::string& id : statusList) {
        auto bg = engine::Clip::create(library, "statusBg");
        if (!bg) {
            engine::ContentFaults::report("asset library has no clip statusBg");
            // Icons built before this point stay in the row.
            return;
        }
        // Measured before the picture is added, so that the picture cannot alter the area it is
        // fitted to.
        engine::Rect area = bg->localBounds();
        if (auto picture = engine::Clip::create(library, id)) {
            engine::Rect b = picture->localBounds();
            // Guards the divisions below; a picture without extent keeps its own scale. Width and
            // height are scaled separately, so proportions may change: 100 wide in an area of 50
            // gives 50 * 0.7 / 100 = 0.35.
            if (b.w > 0 && b.h > 0) {
                picture->setScaleX(area.w * PICTURE_SHARE / b.w);
                picture->setScaleY(area.h * PICTURE_SHARE / b.h);
            }
            // Puts the picture's scaled centre on the area's centre. With both left edges at 0 and
            // the widths above, x is 25 - 50 * 0.35 = 7.5, leaving 7.5 on either side.
            picture->setPosition(area.x + area.w / 2 - (b.x + b.w / 2) * picture->scaleX(),
                                 area.y + area.h / 2 - (b.y + b.h / 2) * picture->scaleY());
            bg->addChild(picture);
        } else {
            engine::ContentFaults::report("asset library has no status picture " + id);
        }
        bg->setName(id);
        bg->setMouseChildren(false);
        bg->setHandCursor(true);
        // Subtracting `area.x` puts the visible left edge at `x` wherever the clip's origin lies.
        bg->setPosition(x - area.x, 0);
        x += area.w + ICON_GAP;
        bg->addEventListener(engine::PointerEvent::TAP, [this, id](engine::Event&) { tapped_(id); });
        addChild(bg);
    }
}

void StatusBar::clear() {
    // An icon held elsewhere can outlive the row, and its listener holds a plain pointer to this
    // bar, so removing the children alone would not be enough.
    for (const auto& child : children()) child->removeEventListeners(engine::PointerEvent::TAP);
    removeChildren();
}
