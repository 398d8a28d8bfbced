#pragma once

class Main;

/// Stage constants and the application root.
class Game {
public:
    static constexpr float STAGE_WIDTH = 600;
    static constexpr float STAGE_HEIGHT = 400;

    /// The root object, on which whole-stage pointer input is heard. Set once at start-up.
    static Main* MainApp;
    static void initMainApp(Main* root) { MainApp = root; }
};
