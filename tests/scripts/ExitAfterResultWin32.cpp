// A test program whose exit fails after its tests have run, as when Wine's
// loader crashes while a finished program exits. check-wine-run drives it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

namespace {

// Runs after main has written the result file.
void failTheExit() {
    TerminateProcess(GetCurrentProcess(), 3);
}

const int failingExitInstalled = std::atexit(&failTheExit);

TEST(ExitAfterResult, Passes) {
    EXPECT_EQ(0, failingExitInstalled);
}

TEST(ExitAfterResult, DISABLED_Fails) {
    ADD_FAILURE() << "asked to fail";
}

} // namespace
