#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No test needs a display or a sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // ctest already fills the cores with tests; rasteriser threads would only compete with them.
    setenv("LP_NUM_THREADS", "0", 0);

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
