#pragma once

#include <string>
#include <vector>

#include "Scene.h"

/// The loading screen, where every run begins: it plays its entry by itself and asks for the
/// language. Built at start-up, by the restart and after the score submission.
class LoadScene : public Scene {
public:
    LoadScene();

protected:
    void initButtons() override;
    void removedHandler() override;

private:
    /// The medicines of the medicine document, in its order.
    static std::vector<std::string> medicineNames();
    void chooseLanguage(std::string_view language);

    engine::Button* cnBtn_ = nullptr;
    engine::Button* enBtn_ = nullptr;
    engine::Subscription cnListener_;
    engine::Subscription enListener_;
};
