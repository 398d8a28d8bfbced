#include "utils/AreaMusic.h"

std::string_view AreaMusic::trackFor(std::string_view sceneId, double section) {
    auto has = [sceneId](std::string_view word) { return sceneId.find(word) != sceneId.npos; };
    if (has("Hospital")) return "hospital";
    if (has("Office")) return "office";
    if (has("House")) return "house";
    if (has("Bridge")) return section == TASK_SECTION ? "task" : "bridge";
    return "";
}
