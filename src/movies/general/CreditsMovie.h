#pragma once

#include <array>

#include "engine/core/Subscription.h"
#include "movies/Movie.h"

namespace engine {
class TextField;
}

/// The rolling credits: once the entry has ended the credits text rolls up with the three links
/// below it until the links have risen near the top; then the clip plays its "NEXT" segment,
/// whose skip button leads on to the score submission.
class CreditsMovie : public Movie {
public:
    /// The links stop rising once their top is above this line of the stage.
    static constexpr float LINKS_STOP_Y = 30;
    /// How far the text rises at each frame tick.
    static constexpr float ROLL_STEP = 0.5F;
    /// The gap between the text's bottom and the links, and below the text within its field.
    static constexpr float GAP = 10;

    CreditsMovie();

    void playIntro(const std::string& id = "") override;
    bool rolling() const { return rollListener_.active(); }
    /// The player waits for the roll to end: only then does the skip button come.
    bool busy() const override { return rolling(); }

protected:
    void introFinished() override;
    void next() override;
    void removedHandler() override;

private:
    void roll();
    void placeLinks();
    void openLink(const std::string& linkName);

    engine::TextField* creditText_ = nullptr;
    engine::DisplayObject* links_ = nullptr;
    engine::Subscription rollListener_;
    std::array<engine::Subscription, 3> linkListeners_;
};
