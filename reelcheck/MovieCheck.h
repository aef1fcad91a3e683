#pragma once
// The movie checker: opens a movie file as the screensaver does, reads one
// pass through it with the screensaver's own clip, and gathers what an
// artist needs to know: streams, picture, frames, memory, decode rate,
// faults, and whether it plays. Used by the reelcheck program; portable.

#include "wf/video/ClipReport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reelcheck {

enum class StreamKind { Theora, Vorbis, Skeleton, Other };

// The kind a stream's first packet announces.
StreamKind streamKindOf(const std::string& magic);
const char* nameOf(StreamKind kind);

struct StreamFacts {
    int32_t serial = 0;
    StreamKind kind = StreamKind::Other;
    bool plays = false;
};

struct MovieFacts {
    std::string path;
    bool opened = false;              // the file could be read
    std::vector<StreamFacts> streams; // in the order they begin
    bool hasVideo = false;            // a Theora stream was found and its headers read

    // From the Theora headers; meaningful with hasVideo.
    uint32_t pictureWidth = 0;
    uint32_t pictureHeight = 0;
    uint32_t frameWidth = 0; // the coded frame the picture sits in
    uint32_t frameHeight = 0;
    uint32_t pictureX = 0; // offset of the picture from the coded frame's top left
    uint32_t pictureY = 0;
    std::string chroma; // "4:2:0", "4:2:2", "4:4:4"
    uint32_t fpsNumerator = 0;
    uint32_t fpsDenominator = 0;

    // One pass through the file.
    bool passCompleted = false;
    uint32_t frames = 0;         // frame positions, repeats included
    uint32_t repeatedFrames = 0; // empty packets: the previous picture again
    double durationSeconds = 0.0;
    bool loopsFromMemory = false; // every frame fits the budget
    uint64_t budgetBytes = 0;
    uint64_t peakFrameBytes = 0;
    double passSeconds = 0.0;

    std::vector<wf::ClipFaultAt> faults;
    uint32_t faultCount = 0; // also those past the ones kept

    bool plays = false;
    // The line the screensaver writes to its log for this movie, time first;
    // empty when it writes none.
    std::string logLine;
    // Why it will not play, in words; empty when it plays.
    std::string reason;

    double framesPerSecond() const;
    // Frames decoded per second of the pass on this machine.
    double decodeRate() const;
    bool decodeKeepsUp() const { return decodeRate() >= framesPerSecond(); }
};

// Checks the movie at `path` (relative to the current folder or absolute).
// Error lines go through the program log as in the screensaver; the first
// one is kept as `logLine`.
MovieFacts checkMovie(const std::string& path);

const char* describeFault(wf::ClipFault fault);

} // namespace reelcheck
