// The clip's first-pass report stays bounded: a movie looping for weeks, or
// one full of damage, holds no more than a screenful of faults.
#include "wf/video/ClipReport.h"

#include <gtest/gtest.h>

namespace {

using wf::ClipFault;

TEST(ClipReport, KeepsTheFirstFaultsAndCountsAll) {
    wf::ClipReport report;
    const uint32_t many = wf::ClipReport::maxFaults + 10;
    for (uint32_t i = 0; i < many; ++i) {
        // Each fault has a distinct offset (0, 100, 200 and so on), so none is a repeat.
        report.fault(ClipFault::SkippedBytes, 100 * i, int32_t(i));
    }
    EXPECT_EQ(report.faults().size(), wf::ClipReport::maxFaults);
    EXPECT_EQ(report.faultCount(), many);
    // The kept faults are the earliest ones, starting at offset 0.
    EXPECT_EQ(report.faults().front().offset, 0u);
}

TEST(ClipReport, SameFaultAtTheSamePlaceCountsOnceEvenPastTheKeptOnes) {
    wf::ClipReport report;
    for (uint32_t i = 0; i < wf::ClipReport::maxFaults; ++i) {
        report.fault(ClipFault::RejectedPacket, i, 0);
    }
    report.fault(ClipFault::UnfinishedPage, 5000, 7);
    // Repeats are still detected once the kept list is full, so the second report of the same kind
    // and place adds nothing to the count.
    report.fault(ClipFault::UnfinishedPage, 5000, 7); // the end of the file, asked again
    EXPECT_EQ(report.faultCount(), wf::ClipReport::maxFaults + 1);
}

TEST(ClipReport, RecordsNothingOnceClosed) {
    wf::ClipReport report;
    report.repeatedFrame();
    // Only the repeated frame before close() counts. Faults, frames and streams after it are
    // ignored.
    report.close();
    report.fault(ClipFault::MissingData, 1, 1);
    report.repeatedFrame();
    report.beginStream(4, nullptr, 0, false);
    EXPECT_EQ(report.faultCount(), 0u);
    EXPECT_EQ(report.repeatedFrames(), 1u);
    EXPECT_TRUE(report.streams().empty());
}

TEST(ClipReport, StreamKeepsEightBytesOfItsFirstPacket) {
    wf::ClipReport report;
    const unsigned char packet[] = "\x80theora and the rest of the header";
    // The first stream gets the first eight bytes of its packet. The second is given only 3 bytes,
    // so its magic is 3 bytes long.
    report.beginStream(3, packet, long(sizeof packet), false);
    report.beginStream(9, packet, 3, false);
    // Only the stream with id 3 is marked as playing.
    report.markPlaying(3);
    ASSERT_EQ(report.streams().size(), 2u);
    EXPECT_EQ(report.streams()[0].magic, "\x80theora ");
    EXPECT_TRUE(report.streams()[0].plays);
    EXPECT_EQ(report.streams()[1].magic, "\x80th");
    EXPECT_FALSE(report.streams()[1].plays);
}

} // namespace
