/*
 * Tests EngineLog against real files in a temporary folder. Opening a log empties its file, and
 * each write then adds one formatted line. When no file can be opened, or after close, path()
 * stays null and writes are dropped. Even then, fail() keeps its text as the last error. fail()
 * stores at most 255 characters of its text, takes the text literally rather than as a format, and
 * logs the whole text when a file is open.
 */
#include "engine/EngineLog.h"

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::writeFile;

// The file's text with CR LF line ends (a Windows text file) read as LF.
std::string logText(const std::string& path) {
    // Every CR is dropped, not only the ones before an LF.
    std::string text = readFile(path);
    std::string plain;
    for (char c : text) {
        if (c != '\r') {
            plain += c;
        }
    }
    return plain;
}

TEST(EngineLog, OpeningEmptiesTheFileAndLinesFollow) {
    testsupport::TempDir folder;
    const std::string path = folder.file("engine.log");
    // The earlier content must be gone once open returns.
    writeFile(path, "an earlier run\n");

    EngineLog log;
    log.open(path.c_str());
    ASSERT_NE(nullptr, log.path());
    EXPECT_EQ(path, log.path());
    EXPECT_EQ("", logText(path));

    // Each write is a printf-style format and ends its line with a newline.
    log.write("Mode: %d x %d", 800, 600);
    log.write("%s", "done");
    EXPECT_EQ("Mode: 800 x 600\ndone\n", logText(path));
}

TEST(EngineLog, WithoutAUsableFileNothingIsWritten) {
    testsupport::TempDir folder;
    const std::string unreachable = folder.file("no such folder/engine.log");
    // A name of maxPath characters plus ".log", inside the folder, cannot fit in a path of
    // maxPath, so the log must refuse to keep it.
    const std::string tooLong = folder.file(std::string(enginepaths::maxPath, 'x') + ".log");
    struct Case {
        const char* what;
        bool opened;
        const char* path;
    };
    const Case cases[] = {
        {"never opened", false, nullptr},
        {"null path", true, nullptr},
        {"empty path", true, ""},
        {"folder missing", true, unreachable.c_str()},
        {"path too long to keep", true, tooLong.c_str()},
    };
    // Each case gets a fresh log. In every case path() stays null and writes are dropped, yet
    // fail() still records the last error.
    for (const Case& c : cases) {
        EngineLog log;
        if (c.opened) {
            log.open(c.path);
        }
        EXPECT_EQ(nullptr, log.path()) << c.what;
        log.write("lost");
        log.fail("still kept");
        EXPECT_STREQ("still kept", log.lastError()) << c.what;
    }
    // A failed open must not create the file.
    EXPECT_FALSE(fileExists(unreachable));
}

TEST(EngineLog, ClosingStopsLogging) {
    testsupport::TempDir folder;
    const std::string path = folder.file("engine.log");
    EngineLog log;
    log.open(path.c_str());
    log.write("kept");
    log.close();
    log.write("dropped");
    EXPECT_EQ(nullptr, log.path());
    EXPECT_EQ("kept\n", logText(path));
}

TEST(EngineLog, FailKeepsWhatFitsAndLogsTheWholeText) {
    testsupport::TempDir folder;
    const std::string path = folder.file("engine.log");
    EngineLog log;
    log.open(path.c_str());
    // Before any failure, the last error is the empty string.
    EXPECT_STREQ("", log.lastError());

    const std::string longText = "Can't load resource: " + std::string(400, 'n');
    log.fail(longText.c_str());
    // Only the first 255 characters are kept: the 21-character prefix plus 234 of the 400 'n's.
    EXPECT_EQ(longText.substr(0, 255), log.lastError());

    // The text is not a format: a % in a file name comes through as it is.
    log.fail("Can't load resource: 100%s.png");
    EXPECT_STREQ("Can't load resource: 100%s.png", log.lastError());
    // The log gets both texts whole, each on its own line: all 421 characters of the long one,
    // then the literal % text.
    EXPECT_EQ(longText + "\nCan't load resource: 100%s.png\n", logText(path));
}

} // namespace
