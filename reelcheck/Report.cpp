/*
 * Turns MovieFacts into a report and drives the command line. runChecker reads the arguments
 * (--json, --help or -h, -- to end the options, and exactly one movie path), calls checkMovie
 * once, writes describeAsText or describeAsJson to `out`, and derives the exit code from
 * facts.plays. The text report prints stream lines only when the file opened, and picture, pass
 * and fault lines only with video. The JSON object likewise leaves out the video members when
 * there is no video.
 */
#include "reelcheck/Report.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace reelcheck {

namespace {

const char* const usage = "usage: reelcheck [--json] MOVIE.ogv\n"
                          "Tells whether the screensaver plays the movie, and what it costs.\n"
                          "Exit code: 0 it plays, 1 it will not play, 2 usage error.\n";

std::string fixed(double value, int decimals) {
    // NaN or infinity prints as 0 with the asked decimals, so a JSON number stays valid and the
    // text never shows "inf" or "nan".
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string mebibytes(uint64_t bytes) {
    // 1 << 20 is 1048576 bytes, so 3145728 bytes gives "3.0 MiB".
    return fixed(double(bytes) / double(1 << 20), 1) + " MiB";
}

// The frame rate as people write it: 25, 29.97.
std::string rateText(double rate) {
    // fixed always gives digits before the point, so back() is never called on an empty string.
    // For example, 29.97 gives "29.970", then "29.97"; 25 gives "25.000", then "25.", then "25".
    std::string text = fixed(rate, 3);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

void streamLines(const MovieFacts& facts, std::ostream& out) {
    out << "streams:";
    if (facts.streams.empty()) {
        out << " none (not an Ogg file)\n";
        return;
    }
    out << "\n";
    int number = 0;
    for (const StreamFacts& s : facts.streams) {
        // Streams are numbered from 1 in the order the facts list them.
        out << "  " << ++number << ". " << nameOf(s.kind) << " (serial " << s.serial << ")";
        if (s.plays) {
            out << ", plays";
        } else if (s.kind == StreamKind::Theora) {
            out << ", not played";
        }
        out << "\n";
    }
}

void pictureLines(const MovieFacts& facts, std::ostream& out) {
    out << "picture: " << facts.pictureWidth << " x " << facts.pictureHeight
        << ", in a coded frame of " << facts.frameWidth << " x " << facts.frameHeight << ", offset "
        << facts.pictureX << ", " << facts.pictureY << " from its top left\n";
    out << "chroma: " << facts.chroma << "\n";
    out << "frame rate: " << rateText(facts.framesPerSecond()) << " a second ("
        << facts.fpsNumerator << "/" << facts.fpsDenominator << ")\n";
}

void passLines(const MovieFacts& facts, std::ostream& out) {
    out << "frames: " << facts.frames << ", " << facts.repeatedFrames
        << " of them repeated (empty packets); duration " << fixed(facts.durationSeconds, 3)
        << " s\n";
    if (facts.loopsFromMemory) {
        out << "memory: loops from memory (its frames fit the clip's budget of "
            << mebibytes(facts.budgetBytes) << ")";
    } else {
        out << "memory: does not loop from memory (its frames exceed the clip's budget of "
            << mebibytes(facts.budgetBytes) << ": each pass decodes the file again)";
    }
    out << "; peak " << mebibytes(facts.peakFrameBytes) << " of frames in a pass\n";
    // The rate is rounded to whole frames first, so 412.6 becomes 413 and rateText prints "413".
    out << "decoding: " << rateText(std::round(facts.decodeRate())) << " frames a second here, "
        << (facts.decodeKeepsUp() ? "keeps up with" : "SLOWER than") << " the movie's "
        << rateText(facts.framesPerSecond()) << "\n";
}

void faultLines(const MovieFacts& facts, std::ostream& out) {
    if (facts.faultCount == 0) {
        out << "errors: none\n";
        return;
    }
    out << "errors: " << facts.faultCount << "\n";
    for (const wf::ClipFaultAt& fault : facts.faults) {
        out << "  at byte " << fault.offset << " (frame " << fault.frame
            << "): " << describeFault(fault.what) << "\n";
    }
    // faultCount also counts faults past the kept ones, so 40 counted with 10 kept prints "and 30
    // more".
    if (facts.faultCount > facts.faults.size()) {
        out << "  and " << (facts.faultCount - facts.faults.size()) << " more\n";
    }
}

// JSON text of a string: quotes, backslashes and control bytes escaped;
// other bytes as they are.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

const char* boolean(bool value) {
    return value ? "true" : "false";
}

// Only ASCII letters change, so the JSON kind is nameOf's text with A to Z lowered and every other
// byte left as it is.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return text;
}

std::string faultKey(wf::ClipFault fault) {
    switch (fault) {
    case wf::ClipFault::SkippedBytes:
        return "skipped_bytes";
    case wf::ClipFault::MissingData:
        return "missing_data";
    case wf::ClipFault::RejectedPacket:
        return "rejected_packet";
    case wf::ClipFault::UnfinishedPage:
        // The JSON name for an unfinished page is "truncated", not a key derived from the enum
        // name.
        return "truncated";
    case wf::ClipFault::FrameNotStored:
        return "frame_not_stored";
    }
    // Reached only for a value outside the listed cases.
    return "unknown";
}

void jsonVideo(const MovieFacts& facts, std::ostream& out) {
    // Starts with a comma because it is inserted after the has_video member.
    out << ",\"picture\":{\"width\":" << facts.pictureWidth << ",\"height\":" << facts.pictureHeight
        << ",\"x\":" << facts.pictureX << ",\"y\":" << facts.pictureY << "}"
        << ",\"coded_frame\":{\"width\":" << facts.frameWidth << ",\"height\":" << facts.frameHeight
        << "}"
        << ",\"chroma\":" << quoted(facts.chroma)
        << ",\"frame_rate\":{\"numerator\":" << facts.fpsNumerator
        << ",\"denominator\":" << facts.fpsDenominator
        << ",\"per_second\":" << fixed(facts.framesPerSecond(), 6) << "}"
        << ",\"frames\":" << facts.frames << ",\"repeated_frames\":" << facts.repeatedFrames
        << ",\"duration_seconds\":" << fixed(facts.durationSeconds, 6)
        << ",\"memory\":{\"loops_from_memory\":" << boolean(facts.loopsFromMemory)
        << ",\"budget_bytes\":" << facts.budgetBytes
        << ",\"peak_frame_bytes\":" << facts.peakFrameBytes << "}"
        << ",\"decoding\":{\"seconds\":" << fixed(facts.passSeconds, 6)
        << ",\"frames_per_second\":" << fixed(facts.decodeRate(), 1)
        << ",\"keeps_up\":" << boolean(facts.decodeKeepsUp()) << "}";
}

} // namespace

std::string describeAsText(const MovieFacts& facts) {
    std::ostringstream out;
    out << "movie: " << facts.path << "\n";
    if (facts.opened) {
        streamLines(facts, out);
    }
    if (facts.hasVideo) {
        pictureLines(facts, out);
        passLines(facts, out);
        faultLines(facts, out);
    }
    if (facts.plays) {
        out << "verdict: plays\n";
    } else {
        out << "verdict: will not play: " << facts.reason << "\n";
        out << "log: "
            << (facts.logLine.empty() ? "(the screensaver writes no line)" : facts.logLine) << "\n";
    }
    return out.str();
}

std::string describeAsJson(const MovieFacts& facts) {
    std::ostringstream out;
    out << "{\"file\":" << quoted(facts.path) << ",\"opened\":" << boolean(facts.opened)
        << ",\"streams\":[";
    for (size_t i = 0; i < facts.streams.size(); ++i) {
        const StreamFacts& s = facts.streams[i];
        // A comma is written before every element but the first, so the array has no trailing
        // comma.
        out << (i ? "," : "") << "{\"kind\":" << quoted(lowerCase(nameOf(s.kind)))
            << ",\"serial\":" << s.serial << ",\"plays\":" << boolean(s.plays) << "}";
    }
    out << "],\"has_video\":" << boolean(facts.hasVideo);
    if (facts.hasVideo) {
        jsonVideo(facts, out);
    }
    out << ",\"error_count\":" << facts.faultCount << ",\"errors\":[";
    for (size_t i = 0; i < facts.faults.size(); ++i) {
        const wf::ClipFaultAt& f = facts.faults[i];
        out << (i ? "," : "") << "{\"what\":" << quoted(faultKey(f.what))
            << ",\"offset\":" << f.offset << ",\"frame\":" << f.frame << "}";
    }
    out << "],\"verdict\":" << quoted(facts.plays ? "plays" : "will not play");
    // reason is null for a movie that plays, and log_line is null when the screensaver writes no
    // line, rather than an empty string.
    out << ",\"reason\":" << (facts.plays ? "null" : quoted(facts.reason));
    out << ",\"log_line\":" << (facts.logLine.empty() ? "null" : quoted(facts.logLine)) << "}\n";
    return out.str();
}

int runChecker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string> paths;
    for (const std::string& argument : arguments) {
        // The options are checked in argument order, and the first one that decides wins. "--help"
        // before an unknown option prints the usage to `out` and exits 0; the other way round, the
        // usage goes to `err` with exit code 2.
        if (!optionsEnded && argument == "--json") {
            json = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            out << usage;
            return ExitPlays;
        } else if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            err << "reelcheck: unknown option " << argument << "\n" << usage;
            return ExitUsage;
        } else {
            paths.push_back(argument);
        }
    }
    // No path, or more than one, is a usage error; only one movie is checked per run.
    if (paths.size() != 1) {
        err << usage;
        return ExitUsage;
    }
    const MovieFacts facts = checkMovie(paths.front());
    out << (json ? describeAsJson(facts) : describeAsText(facts));
    return facts.plays ? ExitPlays : ExitWillNotPlay;
}

} // namespace reelcheck
