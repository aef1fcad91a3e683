/*
 * Sets up and tears down one real engine instance per test: its application directory and log go
 * into the fixture's scratch folder and its frame clock reads the scripted clock. The helpers then
 * start it windowed, pump its window messages, read its log back as lines and copy pixels out of
 * the Direct3D 8 back buffer. SetUp must run before any helper, and initiate must succeed before
 * engineWindow, engineDevice or the back-buffer reads give anything useful. TearDown releases the
 * engine and empties the thread's message queue, so the next test begins with no engine and no
 * leftover messages.
 */
#include "tests/support/EngineFixtureWin32.h"

#include "engine/EngineDeviceDX8.h"
#include "tests/support/Files.h"

#include <sstream>

namespace enginetest {

void EngineWin32Test::SetUp() {
    // Stops the test at once when an instance from an earlier test is still alive, so every test
    // starts from a fresh engine.
    ASSERT_EQ(nullptr, EngineImpl::instance()) << "an earlier test kept the engine";
    // AcquireEngine gives the interface; the fixture keeps the implementation type because it
    // needs frameClock and the other implementation members.
    engine = static_cast<EngineImpl*>(AcquireEngine());
    // The time the engine reads comes from the test's scripted clock rather than the real timer.
    engine->frameClock().setClock(&clock);
    std::string directory = folder.path();
    // The scratch path may hold forward slashes; they become backslashes before the engine sees
    // it, e.g. "C:/tmp/x" becomes "C:\tmp\x".
    for (char& c : directory) {
        if (c == '/') {
            c = '\\';
        }
    }
    engine->System_SetText(AppDirectory, directory.c_str());
    // A bare file name; logPath looks for it in the scratch folder set as the application
    // directory above.
    engine->System_SetText(LogFile, "engine.log");
}

void EngineWin32Test::TearDown() {
    // engine is still null when SetUp stopped at its assertion, and then there is nothing to
    // release.
    if (engine != nullptr) {
        engine->System_Release();
        engine = nullptr;
    }
    // The same condition SetUp asserts, checked here only as a non-fatal expectation.
    EXPECT_EQ(nullptr, EngineImpl::instance());
    // Destroying the engine window posts a quit message; the next test's loop
    // must not see it.
    MSG message;
    // Removes every queued message of this thread, for any window, without dispatching it.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

bool EngineWin32Test::initiate() {
    engine->System_SetFlag(Windowed, true);
    engine->System_SetFlag(SoundEnabled, false);
    engine->System_SetNumber(ScreenWidth, 800);
    engine->System_SetNumber(ScreenHeight, 600);
    // A failure is reported as a non-fatal expectation that carries the engine's last error, so
    // the caller decides whether to go on.
    const bool started = engine->System_Initiate();
    EXPECT_TRUE(started) << engine->System_GetLastError();
    return started;
}

// Twenty rounds of draining and dispatching, 10 ms apart, give late messages about 200 ms to
// arrive.
void EngineWin32Test::settleWindowMessages() {
    // Activation under Wine arrives a little after the window is shown.
    for (int round = 0; round < 20; ++round) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Key messages become character messages before dispatch, as in an ordinary message
            // loop.
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

std::vector<std::string> EngineWin32Test::logLines() const {
    // Reads the whole log at once; an empty file gives no lines.
    std::istringstream text(testsupport::readFile(logPath()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back(); // the log is a text file: CR LF line ends
        }
        lines.push_back(line);
    }
    return lines;
}

HWND EngineWin32Test::engineWindow() const {
    return reinterpret_cast<HWND>(engine->System_GetWindow(WindowHandle));
}

IDirect3DDevice8* EngineWin32Test::engineDevice() const {
    return EngineDevice(engine);
}

// Locks the first back buffer read-only and reads one 32-bit word at (x, y), masking off the top
// byte so only red, green and blue remain; x and y must lie inside the buffer.
uint32_t EngineWin32Test::backBufferPixel(int x, int y) const {
    IDirect3DSurface8* back = nullptr;
    if (engineDevice() == nullptr ||
        FAILED(engineDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        return 0xDEADBEEF;
    }
    D3DLOCKED_RECT locked;
    uint32_t value = 0xDEADBEEF;
    if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // Rows are Pitch bytes apart, which can be more than width times four, so the row start is
        // found in bytes before indexing words.
        const char* row = static_cast<const char*>(locked.pBits) + y * locked.Pitch;
        value = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
        back->UnlockRect();
    }
    // GetBackBuffer added a reference; it is released whether or not the lock succeeded.
    back->Release();
    return value;
}

// The same reading as backBufferPixel for every pixel, with the size taken from the surface
// description: an 800 x 600 buffer gives 480000 words, top row first.
std::vector<uint32_t> EngineWin32Test::backBufferPixels() const {
    std::vector<uint32_t> pixels;
    IDirect3DSurface8* back = nullptr;
    if (engineDevice() == nullptr ||
        FAILED(engineDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        return pixels;
    }
    D3DSURFACE_DESC description;
    D3DLOCKED_RECT locked;
    // If either call fails the vector stays empty, the same as an unreadable buffer.
    if (SUCCEEDED(back->GetDesc(&description)) &&
        SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < description.Height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const char*>(locked.pBits) + ptrdiff_t(y) * locked.Pitch);
            for (UINT x = 0; x < description.Width; ++x) {
                pixels.push_back(row[x] & 0xFFFFFF);
            }
        }
        back->UnlockRect();
    }
    back->Release();
    return pixels;
}

} // namespace enginetest
