#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No sound card and no display on test machines: pin SDL's drivers unless a run chose others.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
