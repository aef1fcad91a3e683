// An application that draws only on change, weeks into the engine's running
// time: the engine's clock (ElapsedClock) read by the present schedule, as
// the frame and render callbacks read it through Clock_GetTime.
#include "engine/FrameTiming.h"
#include "wf/app/PresentSchedule.h"

#include <gtest/gtest.h>

namespace {

TEST(LongUptime, KeepAliveStillPresentsOnceASecondAfterWeeks) {
    const uint64_t day = 24ull * 60 * 60 * 1000;
    for (uint64_t days : {0ull, 12ull, 28ull}) {
        SCOPED_TRACE(days);
        frametiming::ElapsedClock time(days * day);
        wf::PresentSchedule schedule;
        const wf::DisplayChanges still; // nothing in the scene changes
        int presents = 0;
        // Ten seconds of the frames a still scene asks for: one every 100 ms.
        for (int frame = 0; frame < 100; ++frame) {
            time.advance(100, 0);
            const float now = time.seconds();
            if (schedule.shouldDraw(now, still)) {
                ++presents;
            }
        }
        EXPECT_GE(presents, 9);
        EXPECT_LE(presents, 11);
    }
}

} // namespace
