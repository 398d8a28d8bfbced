#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"

/// The row of status icons in the top left corner of the item stage: one `statusBg` per status
/// id holding the picture of that name at 0.7 of its size, 10 units apart. A tap on an icon asks
/// for its status to be removed.
class StatusBar : public engine::Container {
public:
    static constexpr float ICON_GAP = 10;
    static constexpr float PICTURE_SHARE = 0.7f;

    explicit StatusBar(std::function<void(const std::string&)> tapped);
    ~StatusBar() override;

    /// Builds the icons for the list, in order.
    void build(const std::vector<std::string>& statusList);
    /// Drops the icons and their tap listeners.
    void clear();

private:
    std::function<void(const std::string&)> tapped_;
};
