// The real reelsaver.scr under Wine, driven from outside as Windows and a user
// would: the movie on screen, the switches, ending on input, the log and the
// settings file. Each case starts its own screensaver process; the game's
// app.config and the data folder are the Wine prefix's, so the cases run alone.
#include "ph/MemoryReader.h"
#include "ph/Pointer.h"
#include "pr/PictureConversion.h"
#include "tests/support/DesktopWin32.h"
#include "tests/support/Files.h"
#include "tests/support/GameFoldersWin32.h"
#include "tests/support/ProcessWin32.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"
#include "wf/video/TheoraVideoClip.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

using testsupport::gameDataFolder;
using testsupport::windowsPath;

using testsupport::ScreenShot;

const char windowClass[] = "ENGINE__WNDCLASS";
const char dialogClass[] = "#32770"; // message boxes
const int pictureWidth = 64;
const int pictureHeight = 32; // 2:1, so that a kept aspect would show

// Four flat quadrants, the same in every frame, so that what is on screen
// does not depend on when it is read.
const testsupport::YCbCr quadrants[4] = {
    {82, 90, 240},  // red, top left
    {145, 54, 34},  // green, top right
    {41, 240, 110}, // blue, bottom left
    {210, 16, 146}, // yellow, bottom right
};

// At `fpsDenominator` seconds a frame the first frame shown (frame 1, frame 0
// never is) comes that late.
std::string quadrantMovie(uint32_t fpsDenominator = 1) {
    testsupport::TheoraClip clip;
    clip.width = pictureWidth;
    clip.height = pictureHeight;
    clip.fpsNumerator = fpsDenominator == 1 ? 25 : 1;
    clip.fpsDenominator = fpsDenominator;
    clip.frameCount = fpsDenominator == 1 ? 10 : 3;
    clip.paint = [](int, th_ycbcr_buffer planes) {
        for (int p = 0; p < 3; ++p) {
            const int w = planes[p].width, h = planes[p].height;
            const int halfW = p == 0 ? pictureWidth / 2 : pictureWidth / 4;
            const int halfH = p == 0 ? pictureHeight / 2 : pictureHeight / 4;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const testsupport::YCbCr& c =
                        quadrants[(y < halfH ? 0 : 2) + (x < halfW ? 0 : 1)];
                    planes[p].data[y * planes[p].stride + x] = p == 0 ? c.y : p == 1 ? c.cb : c.cr;
                }
            }
        }
    };
    return testsupport::encodeTheora(clip);
}

// Flat frames that alternate between a dark and a bright grey: while the
// movie plays, the screen's centre changes at every frame.
// Dark and light in turn, each for five frames (0.2 s): slow enough that
// screenshots taken every 60 ms or so see every change, however their
// interval falls against the frame period.
std::string blinkingMovie() {
    testsupport::TheoraClip clip;
    clip.width = pictureWidth;
    clip.height = pictureHeight;
    for (int frame = 0; frame < 50; ++frame) {
        clip.levels.push_back((frame / 5) % 2 == 0 ? testsupport::YCbCr{50, 128, 128}
                                                   : testsupport::YCbCr{200, 128, 128});
    }
    return testsupport::encodeTheora(clip);
}

// The clip's own picture through the video texture's colour conversion:
// 0x00RRGGBB, as the screen reads back.
std::vector<uint32_t> decodedPicture(const std::string& movie) {
    ph::Data<char>* bytes = new ph::Data<char>(uint32_t(movie.size()));
    std::memcpy(bytes->elements, movie.data(), movie.size());
    ph::Pointer<ph::MemoryReader> reader = ph::adopt(new ph::MemoryReader(bytes));
    bytes->release();
    ph::Pointer<wf::TheoraVideoClip> clip = ph::adopt(new wf::TheoraVideoClip(reader.get()));
    ph::Pointer<ph::Data<unsigned int>> frame =
        clip->frameAt(1.5f / 25.0f); // every frame is the same picture
    std::vector<uint32_t> pixels;
    if (frame) {
        pixels.resize(size_t(pictureWidth * pictureHeight));
        pr::convertPicture(frame->elements, pictureWidth, pictureHeight,
                           reinterpret_cast<uint8_t*>(pixels.data()), pictureWidth * 4);
    }
    for (uint32_t& pixel : pixels) {
        pixel &= 0x00FFFFFF;
    }
    return pixels;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Black at a grid of points over the whole screen, edges included.
bool allBlack(const ScreenShot& shot) {
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            if (shot.at(x * (shot.width - 1) / 6, y * (shot.height - 1) / 6) != 0) {
                return false;
            }
        }
    }
    return true;
}

uint32_t topLeftOf(const std::vector<uint32_t>& picture) {
    return picture[size_t(pictureHeight / 4 * pictureWidth + pictureWidth / 4)];
}

// The top-left quadrant's colour where it lands when the picture is stretched.
bool showsPicture(const ScreenShot& shot, const std::vector<uint32_t>& picture) {
    return testsupport::colourDistance(topLeftOf(picture),
                                       shot.at(shot.width / 4, shot.height / 4)) <= 12;
}

// Points well inside each quadrant, and points a pixel and a half of the
// picture in from the screen's corners (the edge pixels are filtered with
// their neighbours): a movie drawn at its own size or with its aspect kept
// would leave those black.
void expectPictureFillsTheScreen(const ScreenShot& shot, const std::vector<uint32_t>& picture) {
    ASSERT_GT(shot.width, pictureWidth);
    const int w = shot.width, h = shot.height;
    const int cx = 3 * w / (2 * pictureWidth), cy = 3 * h / (2 * pictureHeight);
    const int points[][2] = {
        {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4},
        {cx, cy},       {w - 1 - cx, cy},   {cx, h - 1 - cy},   {w - 1 - cx, h - 1 - cy}};
    for (const auto& p : points) {
        const int px = p[0] * pictureWidth / w, py = p[1] * pictureHeight / h;
        const uint32_t expected = picture[size_t(py * pictureWidth + px)];
        SCOPED_TRACE(testing::Message() << "screen (" << p[0] << ", " << p[1] << ") picture (" << px
                                        << ", " << py << ")");
        EXPECT_LE(testsupport::colourDistance(expected, shot.at(p[0], p[1])), 12)
            << std::hex << "expected " << expected << " on screen " << shot.at(p[0], p[1]);
    }
}

class ScreensaverRunWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        data = gameDataFolder();
        for (const char* name : {"app.config", "app_scr.ini", "scrsaver.log"}) {
            DeleteFileA((data + name).c_str());
        }
        program = windowsPath(folder.file("reelsaver.scr"));
        // The build puts the program two folders up, in screensaver/.
        const std::string built =
            testsupport::programFolder() + "..\\..\\screensaver\\reelsaver.scr";
        ASSERT_TRUE(CopyFileA(built.c_str(), program.c_str(), FALSE)) << built;
        // Wine reports the pointer once when the window appears; at (0, 0)
        // the screensaver drops it as no move at all.
        SetCursorPos(0, 0);
    }

    void TearDown() override {
        if (process != nullptr) {
            testsupport::waitOrEnd(process, 0, nullptr);
            CloseHandle(process);
        }
        for (const char* name : {"app.config", "app_scr.ini", "scrsaver.log"}) {
            DeleteFileA((data + name).c_str());
        }
    }

    void chooseMovie(const std::string& relativePath, const std::string& bytes) {
        CreateDirectoryA(windowsPath(folder.file("movies")).c_str(), nullptr);
        testsupport::writeFile(folder.file(relativePath), bytes);
        testsupport::writeFile(data + "app.config", "current_scr = " + relativePath + "\r\n");
    }

    void start(const std::string& arguments = "/s") {
        process = testsupport::startProcess(program, "\"" + program + "\" " + arguments,
                                            windowsPath(folder.path()), &processId);
        ASSERT_NE(nullptr, process);
    }

    // Started, with its window up and given time to show its first frames.
    void startAndWaitForWindow(const std::string& arguments = "/s") {
        start(arguments);
        ASSERT_NE(nullptr, testsupport::waitForWindow(processId, windowClass, 15000))
            << "no screensaver window";
        Sleep(700);
    }

    // Started with the quadrant movie, and running frames: its picture shows.
    // `shot` gets the screen that showed it, `shown` the decoded picture.
    void startAndWaitForMovie(ScreenShot* shot = nullptr, std::vector<uint32_t>* shown = nullptr) {
        const std::string movie = quadrantMovie();
        chooseMovie("movies/quadrants.ogv", movie);
        const std::vector<uint32_t> picture = decodedPicture(movie);
        ASSERT_EQ(size_t(pictureWidth * pictureHeight), picture.size());
        startAndWaitForWindow();
        ASSERT_TRUE(testsupport::waitForScreen(
            [&](const ScreenShot& s) { return showsPicture(s, picture); }, 10000, shot))
            << "the movie never appeared";
        if (shown != nullptr) {
            *shown = picture;
        }
    }

    bool stillRunning(DWORD forMs) { return testsupport::stillRunning(process, forMs); }

    // Ended by itself within `withinMs`, with exit code 0.
    void expectEnded(DWORD withinMs) {
        std::string what;
        EXPECT_TRUE(testsupport::endedCleanly(process, withinMs, &what))
            << "the screensaver " << what;
    }

    void endWithKey() {
        testsupport::sendKey(VK_SPACE);
        expectEnded(10000);
    }

    testsupport::TempDir folder;
    std::string data;
    std::string program;
    HANDLE process = nullptr;
    DWORD processId = 0;
};

TEST_F(ScreensaverRunWin32, MovieFillsTheScreenStretched) {
    ScreenShot shot;
    std::vector<uint32_t> picture;
    ASSERT_NO_FATAL_FAILURE(startAndWaitForMovie(&shot, &picture));
    testsupport::keepScreenShot(shot, "movie-full-screen.png");
    expectPictureFillsTheScreen(shot, picture);
    endWithKey();
    EXPECT_FALSE(testsupport::fileExists(data + "scrsaver.log")) << "a normal run wrote a log";
}

TEST_F(ScreensaverRunWin32, ScreenEdgesShowThePicturesOwnEdges) {
    // The quadrants differ across every edge: a picture filtered with
    // wrapping mixes the opposite edge's colour into the screen's outer
    // columns and rows.
    ScreenShot shot;
    std::vector<uint32_t> picture;
    ASSERT_NO_FATAL_FAILURE(startAndWaitForMovie(&shot, &picture));
    testsupport::keepScreenShot(shot, "movie-edges.png");
    const int w = shot.width, h = shot.height;
    std::vector<std::pair<int, int>> points;
    // Along the first and last columns and rows, away from the quadrants'
    // borders, where neighbouring colours mix by design; corners included.
    for (int eighth : {0, 1, 2, 3, 5, 6, 7, 8}) {
        const int x = std::min(w - 1, eighth * w / 8), y = std::min(h - 1, eighth * h / 8);
        points.push_back({x, 0});
        points.push_back({x, h - 1});
        points.push_back({0, y});
        points.push_back({w - 1, y});
    }
    for (const auto& p : points) {
        const int px = p.first * pictureWidth / w, py = p.second * pictureHeight / h;
        const uint32_t expected = picture[size_t(py * pictureWidth + px)];
        SCOPED_TRACE(testing::Message() << "screen (" << p.first << ", " << p.second << ")");
        EXPECT_LE(testsupport::colourDistance(expected, shot.at(p.first, p.second)), 12)
            << std::hex << "expected " << expected << " on screen " << shot.at(p.first, p.second);
    }
    endWithKey();
}

TEST_F(ScreensaverRunWin32, WithoutInputItKeepsRunning) {
    startAndWaitForMovie();
    EXPECT_TRUE(stillRunning(2500));
    endWithKey();
}

TEST_F(ScreensaverRunWin32, FirstMouseMoveIsForgivenTheSecondEndsIt) {
    startAndWaitForMovie();
    testsupport::sendMouseMove(200, 150);
    EXPECT_TRUE(stillRunning(1000)) << "the first move ended it";
    testsupport::sendMouseMove(260, 190);
    expectEnded(10000);
}

struct EndingInput {
    const char* name;
    void (*send)();
};

void PrintTo(const EndingInput& input, std::ostream* out) {
    *out << input.name;
}

class ScreensaverEndsOnInputWin32 : public ScreensaverRunWin32,
                                    public ::testing::WithParamInterface<EndingInput> {};

TEST_P(ScreensaverEndsOnInputWin32, InputEndsIt) {
    startAndWaitForMovie();
    GetParam().send();
    expectEnded(10000);
}

const EndingInput endingInputs[] = {
    {"Key", [] { testsupport::sendKey('A'); }},
    {"Backquote", [] { testsupport::sendKey(VK_OEM_3); }},
    {"LeftClick", [] { testsupport::sendMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }},
    {"RightClick",
     [] { testsupport::sendMouseButton(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }},
    {"Wheel", [] { testsupport::sendWheel(-1); }},
};

INSTANTIATE_TEST_SUITE_P(Inputs, ScreensaverEndsOnInputWin32, ::testing::ValuesIn(endingInputs),
                         [](const ::testing::TestParamInfo<EndingInput>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ScreensaverRunWin32, MiddleButtonAloneDoesNotEndIt) {
    startAndWaitForMovie();
    testsupport::sendMouseButton(MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    EXPECT_TRUE(stillRunning(1500));
    endWithKey();
}

// How many different pictures the screen's centre shows over `forMs`.
int centreChanges(DWORD forMs) {
    int changes = 0;
    ScreenShot first = testsupport::captureScreen();
    uint32_t last = first.at(first.width / 2, first.height / 2);
    const DWORD begin = GetTickCount();
    while (GetTickCount() - begin < forMs) {
        Sleep(60);
        const ScreenShot shot = testsupport::captureScreen();
        const uint32_t now = shot.at(shot.width / 2, shot.height / 2);
        changes += testsupport::colourDistance(now, last) > 40 ? 1 : 0;
        last = now;
    }
    return changes;
}

// The monitor-power system command, as older systems send it: the picture
// holds while the display is off, comes back when it is on, and a key ends
// the screensaver either way.
TEST_F(ScreensaverRunWin32, PictureHoldsWhileTheDisplayIsOffAndAKeyStillEndsIt) {
    chooseMovie("movies/blinking.ogv", blinkingMovie());
    start();
    HWND window = testsupport::waitForWindow(processId, windowClass, 15000);
    ASSERT_NE(nullptr, window) << "no screensaver window";
    Sleep(700);
    ASSERT_GT(centreChanges(2000), 3) << "the movie does not play";

    PostMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    Sleep(300);
    EXPECT_EQ(0, centreChanges(1500)) << "it kept drawing with the display off";

    PostMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, -1);
    EXPECT_GT(centreChanges(2000), 3) << "it did not resume";

    PostMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    Sleep(300);
    endWithKey();
}

// The system's command to start the screensaver, sent as another program
// would: answered, and the movie plays on.
TEST_F(ScreensaverRunWin32, ScreenSaveCommandIsRefusedAndItKeepsPlaying) {
    chooseMovie("movies/blinking.ogv", blinkingMovie());
    start();
    HWND window = testsupport::waitForWindow(processId, windowClass, 15000);
    ASSERT_NE(nullptr, window) << "no screensaver window";
    Sleep(700);
    ASSERT_GT(centreChanges(2000), 3) << "the movie does not play";

    DWORD_PTR result = 1;
    ASSERT_NE(0, SendMessageTimeoutA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0, SMTO_ABORTIFHUNG,
                                     5000, &result));
    EXPECT_EQ(0u, result);
    EXPECT_GT(centreChanges(2000), 3) << "it stopped playing";
    EXPECT_TRUE(stillRunning(0));
    endWithKey();
}

// A window of the test's own process, brought to the foreground as a program
// popping up over the screensaver would.
class ForegroundWindow {
public:
    ForegroundWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = className;
        RegisterClassA(&windowClass);
        window =
            CreateWindowExA(WS_EX_TOPMOST, className, "another program", WS_POPUP | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(window);
        pump();
    }
    ~ForegroundWindow() {
        DestroyWindow(window);
        UnregisterClassA(className, GetModuleHandleA(nullptr));
    }
    void pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }

    HWND window = nullptr;

private:
    static constexpr const char* className = "ANOTHER_PROGRAMS_WINDOW";
};

// Left minimised and unfocused it would no longer end on a key, and stay for
// good: losing the foreground ends it, and nothing of it is left.
TEST_F(ScreensaverRunWin32, AnotherProgramTakingTheForegroundEndsIt) {
    startAndWaitForMovie();
    ForegroundWindow other;
    ASSERT_NE(nullptr, other.window);
    const DWORD begin = GetTickCount();
    while (WaitForSingleObject(process, 20) == WAIT_TIMEOUT && GetTickCount() - begin < 2500) {
        other.pump();
    }
    expectEnded(0);
    EXPECT_FALSE(testsupport::hasWindow(processId, windowClass));
}

// Windows starts the screensaver again over a running one: the first ends,
// and one key ends the second.
TEST_F(ScreensaverRunWin32, SecondScreensaverStartedOverItEndsTheFirst) {
    startAndWaitForMovie();
    Sleep(2000);
    DWORD secondId = 0;
    HANDLE second = testsupport::startProcess(program, "\"" + program + "\" /s",
                                              windowsPath(folder.path()), &secondId);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(nullptr, testsupport::waitForWindow(secondId, windowClass, 15000))
        << "no second screensaver window";
    Sleep(1500);
    testsupport::sendKey(VK_SPACE);
    std::string what;
    EXPECT_TRUE(testsupport::endedCleanly(second, 10000, &what))
        << "the second screensaver " << what;
    expectEnded(1000);
}

TEST_F(ScreensaverRunWin32, SettingsAndPreviewSwitchesExitAtOnceWithoutWindow) {
    chooseMovie("movies/quadrants.ogv", quadrantMovie());
    for (const char* arguments : {"/c", "/c:1234", "/p 1234"}) {
        SCOPED_TRACE(arguments);
        start(arguments);
        bool windowSeen = false;
        const DWORD begin = GetTickCount();
        while (WaitForSingleObject(process, 10) == WAIT_TIMEOUT && GetTickCount() - begin < 10000) {
            windowSeen = windowSeen || testsupport::hasWindow(processId, windowClass);
        }
        EXPECT_FALSE(windowSeen);
        expectEnded(0);
    }
}

TEST_F(ScreensaverRunWin32, MissingMovieChoiceGivesBlackScreenAndLogsTheMissingFile) {
    startAndWaitForWindow();
    ScreenShot shot;
    EXPECT_FALSE(
        testsupport::waitForScreen([](const ScreenShot& s) { return !allBlack(s); }, 1500, &shot));
    endWithKey();
    const std::vector<std::string> lines = linesOf(testsupport::readFile(data + "scrsaver.log"));
    ASSERT_EQ(2u, lines.size());
    // "HH:MM:SS.mmm LEVEL: text", the level padded to five characters.
    EXPECT_EQ(":", lines[0].substr(2, 1));
    EXPECT_EQ(" INFO : [Log started]", lines[0].substr(12));
    EXPECT_EQ(" ERROR: file not found " + data + "app.config", lines[1].substr(12));
}

TEST_F(ScreensaverRunWin32, MovieWithoutTheoraGivesBlackScreenAndItsLogLine) {
    chooseMovie("movies/sound.ogg", testsupport::multiplex({testsupport::otherStreamPages(7, 5)}));
    startAndWaitForWindow();
    ScreenShot shot;
    EXPECT_FALSE(
        testsupport::waitForScreen([](const ScreenShot& s) { return !allBlack(s); }, 1500, &shot));
    endWithKey();
    const std::vector<std::string> lines = linesOf(testsupport::readFile(data + "scrsaver.log"));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(" INFO : [Log started]", lines[0].substr(12));
    EXPECT_EQ(" ERROR: Theora stream not found in file: movies/sound.ogg", lines[1].substr(12));
}

// The first frame shown comes four seconds in: until then the screen shows
// the movie's texture as it starts, which must be black, never white.
TEST_F(ScreensaverRunWin32, ScreenStaysBlackUntilASlowFirstFrameArrives) {
    const std::vector<uint32_t> picture = decodedPicture(quadrantMovie());
    ASSERT_FALSE(picture.empty());
    chooseMovie("movies/slow.ogv", quadrantMovie(4));
    start();
    ASSERT_NE(nullptr, testsupport::waitForWindow(processId, windowClass, 15000));
    // From the window's first black paint on, through the device's start and
    // the first drawn frames, to the first movie frame.
    ASSERT_TRUE(testsupport::waitForScreen(allBlack, 5000)) << "the window never showed black";
    const DWORD blackFrom = GetTickCount();
    ScreenShot shot, lastBlack;
    bool otherSeen = false;
    while (GetTickCount() - blackFrom < 15000) {
        shot = testsupport::captureScreen();
        if (showsPicture(shot, picture)) {
            break;
        }
        if (!allBlack(shot)) {
            otherSeen = true;
            break;
        }
        lastBlack = shot;
        Sleep(50);
    }
    const DWORD blackFor = GetTickCount() - blackFrom;
    testsupport::keepScreenShot(lastBlack, "before-first-frame.png");
    testsupport::keepScreenShot(shot, "first-frame.png");
    EXPECT_FALSE(otherSeen) << std::hex << "before the first frame the screen showed "
                            << shot.at(shot.width / 2, shot.height / 2);
    ASSERT_TRUE(showsPicture(shot, picture)) << "the movie never appeared";
    EXPECT_GE(blackFor, 2000u) << "the first frame came too soon to see what came before it";
    expectPictureFillsTheScreen(shot, picture);
    endWithKey();
}

// With the desktop's own size asked for, a window could only fill the whole
// desktop: the settings asking for one are overruled at once, with no window
// or box shown first and the full-screen choice written back.
TEST_F(ScreensaverRunWin32, WindowedSettingGoesStraightToFullScreenWithoutABox) {
    testsupport::writeFile(data + "app_scr.ini", "[SYSTEM]\r\nWindowed=1\r\n");
    const std::string movie = quadrantMovie();
    const std::vector<uint32_t> picture = decodedPicture(movie);
    ASSERT_FALSE(picture.empty());
    chooseMovie("movies/quadrants.ogv", movie);
    start();
    bool captionSeen = false, boxSeen = false, pictureSeen = false;
    HWND window = nullptr;
    ScreenShot shot;
    const DWORD begin = GetTickCount();
    // The usual budgets: the window within 15 s, the movie 10 s after that.
    DWORD deadline = 15000;
    while (!pictureSeen && GetTickCount() - begin < deadline) {
        boxSeen = boxSeen || testsupport::hasWindow(processId, dialogClass);
        if (window == nullptr) {
            window = testsupport::waitForWindow(processId, windowClass, 0);
            deadline = window != nullptr ? GetTickCount() - begin + 10000 : deadline;
        }
        if (window != nullptr) {
            captionSeen = captionSeen || (GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION) != 0;
            shot = testsupport::captureScreen();
            pictureSeen = showsPicture(shot, picture);
        }
        Sleep(10);
    }
    ASSERT_NE(nullptr, window) << "no screensaver window";
    EXPECT_FALSE(captionSeen) << "shown as a window";
    EXPECT_FALSE(boxSeen) << "a message box was shown";
    ASSERT_TRUE(pictureSeen) << "the movie never appeared";
    testsupport::keepScreenShot(shot, "windowed-setting.png");
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), rect.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), rect.bottom);
    expectPictureFillsTheScreen(shot, picture);
    endWithKey();
    EXPECT_EQ(0, GetPrivateProfileIntA("SYSTEM", "Windowed", 7, (data + "app_scr.ini").c_str()));
}

} // namespace
