#pragma once

#include <memory>
#include <string>
#include <vector>

#include "movies/Movie.h"

class World;
struct CutsceneRow;

/// A cutscene written as a row of the world description: its clip and subtitle id, the music
/// at its start, at its entry end and at its clip's own cues, and what it sets and where it leads
/// when it ends or is skipped.
class WorldCutscene : public Movie {
public:
    /// A cutscene that leads on by its room argument records it, so that Continue Game rebuilds it
    /// with the same argument and it still leads where the story expects.
    WorldCutscene(std::shared_ptr<const World> world, const CutsceneRow& row, std::string roomId);

    void playIntro(const std::string& id = "") override;

protected:
    void initButtons() override;
    void introFinished() override;
    void next() override;
    void removedHandler() override;

private:
    static void applyMusic(const std::string& music);
    void listenToCues();

    std::shared_ptr<const World> world_;
    const CutsceneRow& row_;
    std::vector<engine::Subscription> cueListeners_;
};
