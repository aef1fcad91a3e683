/*
 * Drives screensaver::ActivationWatch with sequences of start-up and activation reports, and
 * checks at which report, if any, it says to end. startUpDone tells whether the screensaver held
 * activation when start-up finished. changed reports each later gain or loss, with whether a loss
 * went to the screensaver's own window, and only its return value can end the run.
 */
#include "screensaver/ActivationWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum Report { StartUpActive, StartUpInactive, Gained, LostToOther, LostToOwn };

TEST(ActivationWatch, EndsWhenAnotherProgramTakesActivationAfterItHeldIt) {
    struct Case {
        const char* name;
        std::vector<Report> reports;
        int endsAt; // index of the report that ends it; -1: none does
    };
    // Changes reported before startUpDone never end the run. A loss to its own window keeps the
    // watch armed, and a repeated loss ends the run just once.
    const Case cases[] = {
        {"LostAfterStartUpEnds", {StartUpActive, LostToOther}, 1},
        {"StartUpsOwnLossNeverEnds", {Gained, LostToOther, Gained, StartUpActive}, -1},
        {"LossBeforeEverHoldingItDoesNotEnd", {StartUpInactive, LostToOther}, -1},
        {"GainedLaterThenLostEnds", {StartUpInactive, Gained, LostToOther}, 2},
        {"OwnWindowTakingItDoesNotEnd", {StartUpActive, LostToOwn}, -1},
        {"OwnWindowThenAnotherProgramEnds", {StartUpActive, LostToOwn, LostToOther}, 2},
        {"EndsOnceForTheTwoMessagesOfOneLoss", {StartUpActive, LostToOther, LostToOther}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screensaver::ActivationWatch watch;
        int endedAt = -1;
        for (size_t i = 0; i < c.reports.size(); ++i) {
            bool ends = false;
            switch (c.reports[i]) {
            case StartUpActive:
            case StartUpInactive:
                watch.startUpDone(c.reports[i] == StartUpActive);
                break;
            case Gained:
                ends = watch.changed(true, false);
                break;
            case LostToOther:
            case LostToOwn:
                ends = watch.changed(false, c.reports[i] == LostToOwn);
                break;
            }
            if (ends) {
                EXPECT_EQ(-1, endedAt) << "ended twice";
                // Keeps the first ending; any second one has already failed the check above.
                endedAt = endedAt == -1 ? int(i) : endedAt;
            }
        }
        EXPECT_EQ(c.endsAt, endedAt);
    }
}

} // namespace
