#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/core/Shape.h"
#include "engine/timeline/Clip.h"

/// The icon of one item in the carousel: the item's picture centred on the icon's origin over a
/// transparent hit rectangle, taking taps as one object. A mixture shows the picture `combine`.
/// The name card shows this game's card code on its back and flips between its two sides.
class Navigator : public engine::Container {
public:
    /// The picture class of every mixture.
    static constexpr std::string_view MIXTURE_PICTURE = "combine";

    explicit Navigator(std::string id);

    const std::string& id() const { return id_; }
    /// Place in the row, from 0.
    int index = 0;
    /// Resting x in the row.
    float oriX = 0;

    /// "flip" turns the picture to its other side; other actions do nothing.
    void doAction(std::string_view action);
    engine::Clip* picture() const { return picture_.get(); }
    /// The icon's width at its current scale.
    float width() const { return localBounds().w * scaleX(); }
    /// The picture class for an item id.
    static std::string pictureClass(std::string_view id);

private:
    void showCardCode();

    std::string id_;
    std::shared_ptr<engine::Clip> picture_;
    std::shared_ptr<engine::Shape> hitArea_;
    bool flipped_ = false;
};
