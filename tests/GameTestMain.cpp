// The test entry of every binary that runs game layers: the services are wired as the
// game wires them before any test runs, so a test sees the same connections as a run.
#include <gtest/gtest.h>

#include "app/Game.h"

int main(int argc, char** argv) {
    AssembleServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
