#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SubscriptionList.h"
#include "movies/Movie.h"

class ServerManager;
class TextLink;
namespace engine {
class TextField;
}

/// The score submission after the credits: shows the play time and the stones found, takes a
/// name of 1 to 20 characters and submits the three to the score service. A success erases the
/// saved game; a failure can be tried again. The skip button leads to the loading screen.
class SubmitMovie : public Movie {
public:
    SubmitMovie();
    ~SubmitMovie() override;

    /// The seven-character stones text of the current game: the count flags of the stones of
    /// death, light, life, flame, time and wind, and the golden plate in the inventory.
    static std::string stonesText();

    const std::string& nameToSubmit() const { return name_; }
    const std::string& timeToSubmit() const { return time_; }
    bool available() const { return available_; }
    ServerManager* currentRequest() const { return request_.get(); }
    TextLink* submitLink() const { return submitLink_.get(); }

    /// A submission is under way or its panel is still moving.
    bool busy() const override;

protected:
    void initButtons() override;
    void introFinished() override;
    void next() override;
    void playOutro(const std::string& id = "") override;
    void removedHandler() override;

private:
    void nameChanged();
    void submitTapped();
    void startSubmission();
    void answered(engine::Event& event, bool ok);
    void showResult(const std::string& text);

    std::string time_;
    std::string stones_;
    std::string name_;
    engine::TextField* input_ = nullptr;
    engine::Clip* loadPanel_ = nullptr;
    std::shared_ptr<TextLink> submitLink_;
    std::shared_ptr<ServerManager> request_;
    double requestId_ = -1;
    bool available_ = false;
    bool submitted_ = false;
    /// Set while the screen itself takes a character off, so that change is not judged again.
    bool trimming_ = false;
    engine::SubscriptionList listeners_;
};
