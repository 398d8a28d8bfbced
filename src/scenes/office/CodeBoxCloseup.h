#pragma once

#include <memory>
#include <string>

#include "scenes/WorldCloseup.h"

/// The coded box of the basement office. Its lock ("door", there while the box is shut) holds six
/// wheels "btn0" to "btn5" of seven frames, frame n showing the digit n − 1. They start at 0 each
/// time the scene is built; a tap turns a wheel on by one, from 6 back to 0, and the box opens
/// when the wheels show the floor's code (`pswdOnFloor`).
class CodeBoxCloseup : public WorldCloseup {
public:
    CodeBoxCloseup(std::shared_ptr<const World> world, const PlaceRow& row, std::string roomId);

    /// The digits the wheels show, "" when the box is open.
    std::string entered() const;

private:
    void turn(int wheel);

    engine::DisplayObject* lock_ = nullptr;
};
