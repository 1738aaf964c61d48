// Logic tests run without a display: the clock reads 0 and cues go nowhere unless a test
// installs its own.
#include <gtest/gtest.h>

#include "app/shell.h"
#include "base/clock.h"
#include "base/cue.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setGameClock([] { return 0; });
    setCueSink([](const char*) {});
    wireGame();
    return RUN_ALL_TESTS();
}
