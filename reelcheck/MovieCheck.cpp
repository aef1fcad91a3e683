/*
 * Checks one movie file as the screensaver would read it and gathers the results into MovieFacts.
 * checkMovie opens the file, builds a Theora clip on the stream and records its streams. For a
 * clip with video it also copies the header facts and decodes one full pass, timing it.
 * decideVerdict then picks the first failing reason in a fixed order and sets plays only when none
 * applies, copying the first line of a ProgramLogLines that lives for the whole check.
 */
#include "reelcheck/MovieCheck.h"

#include "reelcheck/ProgramLogLines.h"

#include "ph/FileSystem.h"
#include "ph/IInputStream.h"
#include "ph/Log.h"
#include "ph/Pointer.h"
#include "wf/video/MovieMessages.h"
#include "wf/video/TheoraVideoClip.h"

#include <algorithm>
#include <chrono>

namespace reelcheck {

namespace {

// The log level passed to PH_LOG when the file has no Theora video stream.
const int32_t LogError = 0;
// A pass asks for one frame position after the other; this many asks
// without reaching the end would be a clip that no longer moves on.
const uint64_t maxFramePositions = uint64_t(1) << 31;
// Faster than this the pass took too little time to measure.
const double shortestPass = 1e-6;

// One prefix to look for at the start of a stream's first bytes. Its length is given explicitly
// because a prefix may contain a zero byte, where strlen would stop.
struct Magic {
    const char* bytes;
    size_t count;
    StreamKind kind;
};

const Magic magics[] = {
    {"\x80theora", 7, StreamKind::Theora},
    {"\x01vorbis", 7, StreamKind::Vorbis},
    {"fishead\0", 8, StreamKind::Skeleton},
};

const char* chromaOf(th_pixel_fmt format) {
    switch (format) {
    case TH_PF_420:
        return "4:2:0";
    case TH_PF_422:
        return "4:2:2";
    case TH_PF_444:
        return "4:4:4";
    default:
        return "reserved";
    }
}

void takeHeaderFacts(const wf::TheoraVideoClip& clip, MovieFacts& facts) {
    const th_info& info = clip.theoraInfo();
    facts.pictureWidth = info.pic_width;
    facts.pictureHeight = info.pic_height;
    facts.frameWidth = info.frame_width;
    facts.frameHeight = info.frame_height;
    facts.pictureX = info.pic_x;
    facts.pictureY = info.pic_y;
    facts.chroma = chromaOf(info.pixel_fmt);
    facts.fpsNumerator = info.fps_numerator;
    facts.fpsDenominator = info.fps_denominator;
}

void takeStreams(const wf::TheoraVideoClip& clip, MovieFacts& facts) {
    for (const wf::BeginningStream& stream : clip.report().streams()) {
        facts.streams.push_back(
            StreamFacts{stream.serial, streamKindOf(stream.magic), stream.plays});
    }
}

// Asks for every frame position in turn, as playback at the movie's rate
// would, only without waiting: the time taken is the decoding cost.
void readOnePass(wf::TheoraVideoClip& clip, MovieFacts& facts) {
    facts.budgetBytes = clip.frameBudget();
    facts.peakFrameBytes = clip.heldFrameBytes();
    // Without a frame rate no period can be computed, so the pass is skipped and only the budget
    // and the initially held bytes are recorded.
    if (facts.fpsNumerator == 0 || facts.fpsDenominator == 0) {
        return;
    }
    // Seconds per frame: at 25/1 the period is 0.04 s, so position 1 asks for 0.06 s and position
    // 2 asks for 0.1 s.
    const double period = double(facts.fpsDenominator) / double(facts.fpsNumerator);
    const auto start = std::chrono::steady_clock::now();
    // The loop ends when the clip reports it is finished or after maxFramePositions asks;
    // passCompleted below tells the two cases apart.
    for (uint64_t position = 1; !clip.isFinished() && position < maxFramePositions; ++position) {
        // The middle of the frame's period, clear of rounding at its edges.
        clip.frameAt(float((double(position) + 0.5) * period));
        // Peak held bytes are sampled after each ask, starting from what the clip held before the
        // pass.
        facts.peakFrameBytes = std::max<uint64_t>(facts.peakFrameBytes, clip.heldFrameBytes());
    }
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    facts.passSeconds = taken.count();
    facts.passCompleted = clip.isFinished();
    facts.frames = clip.framesPerPass();
    facts.repeatedFrames = clip.report().repeatedFrames();
    // A non-positive duration is stored as 0.
    facts.durationSeconds = clip.duration() > 0.0f ? double(clip.duration()) : 0.0;
    facts.loopsFromMemory = clip.keepsEveryFrame();
    facts.faults = clip.report().faults();
    facts.faultCount = clip.report().faultCount();
}

void decideVerdict(MovieFacts& facts, const ProgramLogLines& log) {
    if (!log.lines().empty()) {
        facts.logLine = log.lines().front();
    }
    // Checks run from the most basic failure down, and the first one that applies becomes the
    // reason; the frame count is looked at only once the pass has completed.
    if (!facts.opened) {
        facts.reason = "the file cannot be opened";
    } else if (!facts.hasVideo) {
        facts.reason = "no Theora video stream";
    } else if (!facts.passCompleted) {
        facts.reason = "decoding stopped before the end of the file";
    } else if (facts.frames == 0) {
        facts.reason = "no frame decodes";
    } else if (facts.frames == 1) {
        // Each pass starts from the first frame's time, which never shows.
        facts.reason = "a single frame, which the screensaver never shows";
    }
    facts.plays = facts.reason.empty();
}

} // namespace

StreamKind streamKindOf(const std::string& magic) {
    for (const Magic& m : magics) {
        // Matches by prefix in table order; a magic shorter than an entry never matches it, and
        // anything left unmatched is Other.
        if (magic.size() >= m.count && magic.compare(0, m.count, m.bytes, m.count) == 0) {
            return m.kind;
        }
    }
    return StreamKind::Other;
}

const char* nameOf(StreamKind kind) {
    switch (kind) {
    case StreamKind::Theora:
        return "Theora";
    case StreamKind::Vorbis:
        return "Vorbis";
    case StreamKind::Skeleton:
        return "Skeleton";
    default:
        return "other";
    }
}

const char* describeFault(wf::ClipFault fault) {
    switch (fault) {
    case wf::ClipFault::SkippedBytes:
        return "bytes that are no valid page were skipped";
    case wf::ClipFault::MissingData:
        return "data missing in the video stream (a lost page)";
    case wf::ClipFault::RejectedPacket:
        return "the decoder rejected a packet";
    case wf::ClipFault::UnfinishedPage:
        return "the file ends inside a page (truncated)";
    case wf::ClipFault::FrameNotStored:
        return "a decoded picture could not be kept";
    }
    // Reached only for a value outside the listed faults, since the switch has no default.
    return "unknown";
}

double MovieFacts::framesPerSecond() const {
    return fpsDenominator == 0 ? 0.0 : double(fpsNumerator) / double(fpsDenominator);
}

double MovieFacts::decodeRate() const {
    // The floor avoids division by zero for a pass that takes no measurable time: 250 frames in
    // 0.5 s give 500 per second, while 0 s counts as 1e-6 s.
    return double(frames) / std::max(passSeconds, shortestPass);
}

MovieFacts checkMovie(const std::string& path) {
    MovieFacts facts;
    facts.path = path;
    ProgramLogLines log;
    // As the screensaver opens it, only from here rather than its own folder.
    ph::Pointer<ph::IInputStream> input =
        ph::adopt(ph::FileSystem::instance().openForReading(path, true));
    facts.opened = bool(input);
    if (input) {
        // `clip` is declared after `input` in this scope, so it is destroyed first, while the
        // stream it reads is still held.
        ph::Pointer<wf::TheoraVideoClip> clip = ph::adopt(new wf::TheoraVideoClip(input.get()));
        takeStreams(*clip, facts);
        facts.hasVideo = clip->isValid();
        if (facts.hasVideo) {
            takeHeaderFacts(*clip, facts);
            readOnePass(*clip, facts);
        } else {
            PH_LOG(LogError) << wf::noTheoraStreamMessage << path;
        }
    }
    decideVerdict(facts, log);
    return facts;
}

} // namespace reelcheck
