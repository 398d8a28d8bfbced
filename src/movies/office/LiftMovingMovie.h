#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "movies/WorldCutscene.h"

/// The lift's ride from floor to floor (0 = "B", 1 = "1", 2 = "2"): the clip plays "UP" or
/// "DOWN" once per floor, each segment stopping with "ARRIVED"; the sign shows the floor being
/// travelled to as soon as a segment starts, and the pressed button stays lit until the lift is
/// there. Its room is the ride, "START-TARGET" in floor names ("B-2"), recorded so that Continue
/// Game rides it again. While it rides its room is the floor reached, by which its row leads on;
/// a skipped ride arrives at once.
class LiftMovingMovie : public WorldCutscene {
public:
    static constexpr std::string_view UP = "UP";
    static constexpr std::string_view DOWN = "DOWN";
    static constexpr std::string_view ARRIVED = "ARRIVED";

    LiftMovingMovie(std::shared_ptr<const World> world, const CutsceneRow& row, std::string ride);

    /// The room of a ride between two floors named "1", "2" or "B".
    static std::string ride(std::string_view start, std::string_view target);
    /// 1 for "1", 2 for "2", and 0 ("B") for anything else.
    static int floorNumber(std::string_view name);
    static std::string floorName(int floor);

    int currentFloor() const { return current_; }
    int targetFloor() const { return target_; }

protected:
    void introFinished() override;
    void next() override;
    void removedHandler() override;

private:
    void move();
    engine::DisplayObject* part(std::string_view name) const;
    void showSign();
    void showLights();

    int current_ = 0;
    int target_ = 0;
    engine::Subscription arrivedListener_;
};
