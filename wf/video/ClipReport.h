#pragma once
// What a clip met while reading its file the first time: the streams that
// begin the file and the faults on the way, each with the byte offset where
// it happened. Kept by TheoraVideoClip for the movie checker; it records one
// pass only and a bounded number of faults, so a clip looping for weeks
// holds no more than its first pass found.

#include <cstdint>
#include <string>
#include <vector>

namespace wf {

struct BeginningStream {
    int32_t serial = 0;
    // The first bytes of the stream's first packet, at most eight: enough
    // for every codec's identification magic.
    std::string magic;
    bool plays = false; // the Theora stream the clip decodes
};

enum class ClipFault {
    SkippedBytes,   // bytes that were no valid page (garbage or a bad checksum)
    MissingData,    // a gap inside the video stream: a page was lost
    RejectedPacket, // the decoder refused a packet
    UnfinishedPage, // the file ends inside a page
    FrameNotStored, // a picture decoded but could not be kept (no memory, bad layout)
};

struct ClipFaultAt {
    ClipFault what;
    uint64_t offset; // byte offset in the file of the page concerned
    int32_t frame;   // the frame position decoding had reached
};

class ClipReport {
public:
    static constexpr size_t maxFaults = 32;

    void beginStream(int32_t serial, const unsigned char* firstBytes, long count, bool plays);
    void markPlaying(int32_t serial);
    // A fault met again at the same place (a retried read) is kept once.
    void fault(ClipFault what, uint64_t offset, int32_t frame);
    void repeatedFrame();
    // The first pass is over: nothing more is recorded.
    void close() { closed = true; }

    const std::vector<BeginningStream>& streams() const { return beginnings; }
    const std::vector<ClipFaultAt>& faults() const { return kept; }
    // Every fault of the pass, also those past maxFaults.
    uint32_t faultCount() const { return allFaults; }
    // Frames that repeat the previous picture (empty packets).
    uint32_t repeatedFrames() const { return repeats; }

private:
    std::vector<BeginningStream> beginnings;
    std::vector<ClipFaultAt> kept;
    ClipFaultAt last{ClipFault::SkippedBytes, 0, 0};
    uint32_t allFaults = 0;
    uint32_t repeats = 0;
    bool closed = false;
};

} // namespace wf
