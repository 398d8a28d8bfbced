#pragma once

#include <string>
#include <vector>

#include "engine/automation/GameProbe.h"

class Navigation;
class Navigator;

/// The inventory steps of the automation driver, played only with the pointer as a player would:
/// open the panel with the item button, go back to the plain list, bring an icon into view by
/// dragging (touch screen) or hovering (no touch screen) when the row is wider than the stage,
/// view it and choose from its menu, pick a second item, confirm a dialog.
class InventoryDriver {
public:
    explicit InventoryDriver(engine::ScriptSteps& steps) : steps_(steps) {}

    /// "use", "open", "read", "flip", "abandon" ITEM; "combine" A B; "burn" ITEM.
    engine::Result<bool> run(std::string_view verb, const std::vector<std::string>& args);

private:
    engine::Result<bool> openList();
    engine::Result<bool> view(const std::string& id);
    engine::Result<bool> choose(const std::string& action);
    engine::Result<bool> pick(const std::string& id);
    engine::Result<bool> confirm();
    engine::Result<bool> tapAndWait(const std::string& path);
    /// Scrolls the row until the icon's centre is well inside the stage.
    engine::Result<bool> bringIntoView(const std::string& id);
    void dragBy(float dx);
    void hoverBy(float dx);
    static Navigation* carousel();
    static Navigator* icon(const std::string& id);

    engine::ScriptSteps& steps_;
};
