#pragma once

/// Stage constants. Whole-stage pointer input is heard through `Main::stageInput()`.
class Game {
public:
    static constexpr float STAGE_WIDTH = 600;
    static constexpr float STAGE_HEIGHT = 400;
};
