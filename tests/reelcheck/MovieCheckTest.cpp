// The movie checker on movies made by code: what it finds in each, its
// verdict and the screensaver's log line, in every build.
#include "reelcheck/MovieCheck.h"
#include "reelcheck/Report.h"

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// A 32 by 32 clip of the given number of frames, which most fixtures below alter.
TheoraClip smallClip(int frames = 20) {
    TheoraClip clip;
    clip.width = 32;
    clip.height = 32;
    clip.levels = flatLevels(frames);
    return clip;
}

// A stream's first packet starting with these bytes is named Vorbis by the checker, as the
// stream-kind test shows.
const char* const vorbisMagic = "\x01vorbis";

std::string goodMovie() {
    return encodeTheora(smallClip());
}

std::string vorbisFirst() {
    TheoraClip clip = smallClip();
    clip.serial = 3;
    // A Vorbis stream comes ahead of the Theora one, and the checker must still find and play the
    // Theora stream.
    return multiplex({otherStreamPages(7, 9, vorbisMagic), encodeTheoraPages(clip)});
}

std::string vorbisOnly() {
    return multiplex({otherStreamPages(7, 9, vorbisMagic)});
}

std::string notOgg() {
    // There is no "OggS" capture pattern anywhere, so no page is found and the checker reports no
    // Theora stream.
    return "RIFF....AVI LIST this is no Ogg file at all";
}

// Cut in the middle of the last page.
size_t lastPageStart(const std::string& movie) {
    // Offset of the last page's capture pattern; the fault tests compare the reported offsets with
    // this.
    return movie.rfind("OggS");
}
std::string truncatedMovie() {
    std::string whole = goodMovie();
    // Keeps only 20 bytes of the last page, fewer than the 27 of an Ogg page header, so that page
    // can't be finished and the frames it held are lost.
    return whole.substr(0, lastPageStart(whole) + 20);
}

std::string emptyPackets() {
    TheoraClip clip = smallClip();
    // Empty packets come before frames 5 and 12, so the table expects 20 + 2 = 22 frame positions,
    // 2 of them counted as repeated.
    clip.emptyPacketsBefore = {5, 12};
    return encodeTheora(clip);
}

// Each pass starts at the first frame's time, which never shows: one frame
// is a black screen for good.
std::string singleFrame() {
    return encodeTheora(smallClip(1));
}

std::string chroma422() {
    TheoraClip clip = smallClip();
    clip.chroma = Chroma::Subsampled422;
    return encodeTheora(clip);
}

std::string pictureOffsets() {
    TheoraClip clip = smallClip();
    // A 30 by 20 picture at 8, 4 needs 38 by 24 pixels. Theora's frame is a whole number of
    // 16-pixel blocks, so it rounds up to 48 by 32.
    clip.width = 30;
    clip.height = 20;
    clip.picX = 8;
    clip.picY = 4;
    return encodeTheora(clip);
}

// One row of the table: how to make the movie and everything the checker must report about it.
struct Case {
    const char* name;
    std::function<std::string()> movie; // none: the file does not exist
    bool plays;
    const char* streams; // kinds in order, "*" after the one that plays
    // Checked only when non-zero, so a truncated movie's count is left open.
    uint32_t frames;     // frame positions of a pass
    uint32_t repeated;
    const char* picture; // "W x H in FW x FH at X, Y" and chroma
    const char* faults;  // the kinds met, in order
    const char* logLine; // the message after the time and level; "" for none
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

const Case cases[] = {
    {"GoodMovie", goodMovie, true, "Theora*", 20, 0, "32 x 32 in 32 x 32 at 0, 0 4:2:0", "", ""},
    {"VorbisFirst", vorbisFirst, true, "Vorbis Theora*", 20, 0, "32 x 32 in 32 x 32 at 0, 0 4:2:0",
     "", ""},
    {"NoTheoraStream", vorbisOnly, false, "Vorbis", 0, 0, "", "",
     "Theora stream not found in file: MOVIE"},
    {"NotAnOggFile", notOgg, false, "", 0, 0, "", "", "Theora stream not found in file: MOVIE"},
    {"Truncated", truncatedMovie, true, "Theora*", 0, 0, "32 x 32 in 32 x 32 at 0, 0 4:2:0",
     "truncated", ""},
    {"EmptyPackets", emptyPackets, true, "Theora*", 22, 2, "32 x 32 in 32 x 32 at 0, 0 4:2:0", "",
     ""},
    {"Chroma422", chroma422, true, "Theora*", 20, 0, "32 x 32 in 32 x 32 at 0, 0 4:2:2", "", ""},
    {"PictureOffsets", pictureOffsets, true, "Theora*", 20, 0, "30 x 20 in 48 x 32 at 8, 4 4:2:0",
     "", ""},
    {"MissingFile", nullptr, false, "", 0, 0, "", "", "file not found MOVIE"},
    {"SingleFrame", singleFrame, false, "Theora*", 1, 0, "32 x 32 in 32 x 32 at 0, 0 4:2:0", "",
     ""},
};

// Joins the stream kinds with spaces and stars the one chosen to play, e.g. "Vorbis Theora*".
std::string streamsOf(const reelcheck::MovieFacts& facts) {
    std::string text;
    for (const reelcheck::StreamFacts& s : facts.streams) {
        text += (text.empty() ? "" : " ") + std::string(reelcheck::nameOf(s.kind)) +
                (s.plays ? "*" : "");
    }
    return text;
}

std::string pictureOf(const reelcheck::MovieFacts& facts) {
    // A movie without video gives an empty string, matching the empty picture of the failing
    // cases.
    if (!facts.hasVideo) {
        return "";
    }
    std::ostringstream text;
    text << facts.pictureWidth << " x " << facts.pictureHeight << " in " << facts.frameWidth
         << " x " << facts.frameHeight << " at " << facts.pictureX << ", " << facts.pictureY << " "
         << facts.chroma;
    return text.str();
}

const char* faultKind(wf::ClipFault fault) {
    // Only an unfinished page has a name of its own. All other faults read as "other", so the
    // table can tell only truncation apart.
    return fault == wf::ClipFault::UnfinishedPage ? "truncated" : "other";
}

std::string faultsOf(const reelcheck::MovieFacts& facts) {
    std::string text;
    for (const wf::ClipFaultAt& f : facts.faults) {
        text += (text.empty() ? "" : " ") + std::string(faultKind(f.what));
    }
    return text;
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    // Replaces only the first match, and returns the text unchanged when there is none.
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

class MovieCheck : public ::testing::TestWithParam<Case> {
protected:
    reelcheck::MovieFacts check(const Case& c) {
        // The path is set even when no movie is written, so MissingFile checks a path that doesn't
        // exist in this test's fresh folder.
        path = folder.file("movie.ogv");
        if (c.movie) {
            bytes = c.movie();
            writeFile(path, bytes);
        }
        return reelcheck::checkMovie(path);
    }
    TempDir folder;
    std::string path;
    std::string bytes;
};

TEST_P(MovieCheck, FindsTheFactsAndTheVerdict) {
    const Case& c = GetParam();
    const reelcheck::MovieFacts facts = check(c);
    EXPECT_EQ(facts.plays, c.plays) << facts.reason;
    // The file opens exactly when the case wrote one.
    EXPECT_EQ(facts.opened, c.movie != nullptr);
    EXPECT_EQ(streamsOf(facts), c.streams);
    EXPECT_EQ(pictureOf(facts), c.picture);
    EXPECT_EQ(facts.repeatedFrames, c.repeated);
    EXPECT_EQ(faultsOf(facts), c.faults);
    if (c.frames > 0) {
        EXPECT_EQ(facts.frames, c.frames);
        // Duration must equal the frames at 25 per second; e.g. 20 frames give 0.8 seconds.
        EXPECT_FLOAT_EQ(float(facts.durationSeconds), float(c.frames) / 25.0f);
    }
    if (c.plays) {
        // Every playable fixture here is small enough to loop from memory; the large movie has its
        // own test.
        EXPECT_TRUE(facts.loopsFromMemory);
        EXPECT_GT(facts.peakFrameBytes, 0u);
        EXPECT_GT(facts.decodeRate(), 0.0);
    }
}

TEST_P(MovieCheck, QuotesTheScreensaversLogLineExactly) {
    const Case& c = GetParam();
    const reelcheck::MovieFacts facts = check(c);
    // A case that expects no log line requires the checker to give none at all.
    if (c.logLine[0] == '\0') {
        EXPECT_EQ(facts.logLine, "");
        return;
    }
    // The log's layout: the time to the millisecond, the level padded to five.
    const std::string message = replaced(c.logLine, "MOVIE", path);
    const std::regex layout("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} ERROR: (.*)");
    std::smatch parts;
    // The whole line must match the layout, and the captured message must equal the case's text
    // with the path put in for MOVIE.
    ASSERT_TRUE(std::regex_match(facts.logLine, parts, layout)) << facts.logLine;
    EXPECT_EQ(parts[1].str(), message);
}

// Test names come from each case's name, so the names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Fixtures, MovieCheck, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(MovieCheckFaults, TruncationIsPlacedAtTheUnfinishedPage) {
    TempDir folder;
    const std::string movie = truncatedMovie();
    writeFile(folder.file("cut.ogv"), movie);
    const reelcheck::MovieFacts facts = reelcheck::checkMovie(folder.file("cut.ogv"));
    ASSERT_EQ(facts.faults.size(), 1u);
    EXPECT_EQ(facts.faults[0].what, wf::ClipFault::UnfinishedPage);
    // The fault sits where the cut page starts, and the frames on that page are missing.
    EXPECT_EQ(facts.faults[0].offset, lastPageStart(movie));
    EXPECT_LT(facts.frames, 20u);
}

TEST(MovieCheckFaults, GarbageBetweenPagesIsPlacedWhereItStarts) {
    TempDir folder;
    std::string movie = goodMovie();
    const size_t at = lastPageStart(movie);
    // The text goes in just before the last page, so the skipped bytes begin at the old page start
    // and the movie still plays.
    movie.insert(at, "this is not a page");
    writeFile(folder.file("garbage.ogv"), movie);
    const reelcheck::MovieFacts facts = reelcheck::checkMovie(folder.file("garbage.ogv"));
    EXPECT_TRUE(facts.plays);
    ASSERT_EQ(facts.faults.size(), 1u);
    EXPECT_EQ(facts.faults[0].what, wf::ClipFault::SkippedBytes);
    EXPECT_EQ(facts.faults[0].offset, at);
}

TEST(MovieCheckFaults, LostPageIsReportedAsMissingDataAndTheMoviePlaysOn) {
    TempDir folder;
    std::string movie = goodMovie();
    const size_t last = lastPageStart(movie);
    // Finds the page before the last and erases it whole, which leaves a gap in the stream rather
    // than damaged bytes.
    const size_t lost = movie.rfind("OggS", last - 1);
    movie.erase(lost, last - lost);
    writeFile(folder.file("lost.ogv"), movie);
    const reelcheck::MovieFacts facts = reelcheck::checkMovie(folder.file("lost.ogv"));
    EXPECT_TRUE(facts.plays) << facts.reason;
    ASSERT_FALSE(facts.faults.empty());
    EXPECT_EQ(facts.faults[0].what, wf::ClipFault::MissingData);
}

TEST(MovieCheckMemory, MovieLargerThanTheBudgetPlaysWithoutLoopingFromMemory) {
    // 30 pictures of 640 x 360 hold about 26 MiB, past the clip's budget.
    TheoraClip clip;
    clip.width = 640;
    clip.height = 360;
    clip.levels = flatLevels(30);
    TempDir folder;
    writeFile(folder.file("big.ogv"), encodeTheora(clip));
    const reelcheck::MovieFacts facts = reelcheck::checkMovie(folder.file("big.ogv"));
    EXPECT_TRUE(facts.plays) << facts.reason;
    EXPECT_FALSE(facts.loopsFromMemory);
    EXPECT_EQ(facts.frames, 30u);
    // Without looping from memory the movie still plays with every frame counted, and its largest
    // frame must stay within the budget.
    EXPECT_LE(facts.peakFrameBytes, facts.budgetBytes);
}

TEST(MovieCheckStreams, KindsComeFromTheFirstPacketsMagic) {
    struct KindCase {
        std::string magic;
        reelcheck::StreamKind kind;
    };
    const KindCase kinds[] = {
        {"\x80theora", reelcheck::StreamKind::Theora},
        {"\x01vorbis", reelcheck::StreamKind::Vorbis},
        {std::string("fishead\0", 8), reelcheck::StreamKind::Skeleton},
        {"fishead", reelcheck::StreamKind::Other}, // without its terminating zero
        {"\x81theora", reelcheck::StreamKind::Other},
        {"", reelcheck::StreamKind::Other},
    };
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.magic);
        // "\x81theora" shows that the first byte counts as well, and an empty packet names no
        // kind.
        EXPECT_EQ(reelcheck::streamKindOf(k.magic), k.kind);
    }
}

TEST(MovieCheckStreams, SkeletonAndSecondTheoraAreListedButOnlyTheFirstTheoraPlays) {
    TheoraClip first = smallClip();
    TheoraClip second = smallClip(5);
    second.serial = 2;
    TempDir folder;
    writeFile(
        folder.file("many.ogv"),
        multiplex({otherStreamPages(9, 2, std::string("fishead\0", 8)), encodeTheoraPages(first),
                   encodeTheoraPages(second), otherStreamPages(4, 3)}));
    const reelcheck::MovieFacts facts = reelcheck::checkMovie(folder.file("many.ogv"));
    // Every stream is listed in order, but only the first Theora plays, so the frame count is its
    // 20 and not the second's 5.
    EXPECT_EQ(streamsOf(facts), "Skeleton Theora* Theora other");
    EXPECT_EQ(facts.frames, 20u);
}

// The program's command line, its exit codes and its two outputs.
struct RunCase {
    const char* name;
    std::vector<std::string> arguments; // MOVIE and MISSING stand for paths
    int exitCode;
    // Substrings to look for; an empty one always matches, since find("") returns 0.
    const char* outContains;
    const char* errContains;
};

TEST(ReelcheckProgram, ExitCodesAndOutputs) {
    TempDir folder;
    writeFile(folder.file("good.ogv"), goodMovie());
    writeFile(folder.file("bad.ogv"), notOgg());
    // Exit code 0 means plays, 1 means will not play and 2 means a usage error. The option may
    // come before or after the movie.
    const RunCase runs[] = {
        {"plays", {"MOVIE"}, 0, "verdict: plays\n", ""},
        {"json plays", {"--json", "MOVIE"}, 0, "\"verdict\":\"plays\",\"reason\":null", ""},
        {"will not play", {"BAD"}, 1, "verdict: will not play: no Theora video stream\nlog: ", ""},
        {"json will not", {"BAD", "--json"}, 1, "\"verdict\":\"will not play\"", ""},
        {"missing", {"MISSING"}, 1, "verdict: will not play: the file cannot be opened", ""},
        {"no movie", {}, 2, "", "usage: reelcheck"},
        {"two movies", {"MOVIE", "BAD"}, 2, "", "usage: reelcheck"},
        {"unknown option", {"--fast", "MOVIE"}, 2, "", "unknown option --fast"},
        {"help", {"--help"}, 0, "usage: reelcheck", ""},
    };
    for (const RunCase& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<std::string> arguments;
        for (const std::string& a : run.arguments) {
            // The placeholders become paths in the test's folder; missing.ogv is never written.
            arguments.push_back(a == "MOVIE"     ? folder.file("good.ogv")
                                : a == "BAD"     ? folder.file("bad.ogv")
                                : a == "MISSING" ? folder.file("missing.ogv")
                                                 : a);
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(reelcheck::runChecker(arguments, out, err), run.exitCode);
        EXPECT_NE(out.str().find(run.outContains), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(run.errContains), std::string::npos) << err.str();
    }
}

TEST(ReelcheckProgram, JsonIsOneObjectWithThePathEscaped) {
    TempDir folder;
    const std::string path = folder.file("quote\"and\\slash.ogv");
    std::ostringstream out;
    std::ostringstream err;
    // The file doesn't exist, so the verdict is will not play, yet the JSON must still quote the
    // path.
    EXPECT_EQ(reelcheck::runChecker({"--json", path}, out, err), reelcheck::ExitWillNotPlay);
    const std::string json = out.str();
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    EXPECT_EQ(json.find('\n'), json.size() - 1) << "one line";
    // The path's quote and backslash must each appear with a backslash before them.
    EXPECT_NE(json.find("quote\\\"and\\\\slash.ogv"), std::string::npos) << json;
}

#if defined(_WIN32)
const char* const builtChecker = "..\\..\\reelcheck\\reelcheck.exe";
#else
const char* const builtChecker = "../../reelcheck/reelcheck";
#endif

TEST(ReelcheckBuiltProgram, ExitCodeTellsTheVerdict) {
    TempDir folder;
    writeFile(folder.file("good.ogv"), goodMovie());
    struct ExitCase {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const ExitCase runs[] = {
        {{folder.file("good.ogv")}, reelcheck::ExitPlays},
        {{"--json", folder.file("missing.ogv")}, reelcheck::ExitWillNotPlay},
        {{}, reelcheck::ExitUsage},
    };
    // The built program is found relative to the test program's own folder.
    const std::string program = programFolder() + builtChecker;
    for (const ExitCase& run : runs) {
        SCOPED_TRACE(run.arguments.empty() ? "no arguments" : run.arguments.back());
        int exitCode = -1;
        // Runs the real executable, so the exit codes must hold outside runChecker too.
        ASSERT_TRUE(runProgram(program, run.arguments, 60000, &exitCode)) << program;
        EXPECT_EQ(exitCode, run.exitCode);
    }
}

} // namespace
