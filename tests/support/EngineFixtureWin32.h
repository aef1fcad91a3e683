#pragma once
// Helpers for the tests that drive the real engine under Wine: a fixture
// that prepares a fresh engine instance with its application directory and
// log file in a scratch folder and a scripted clock, and reads back what was
// drawn.

#include "engine/EngineImplWin32.h"
#include "tests/support/ScriptedClock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct IDirect3DDevice8;

namespace enginetest {

using testsupport::ScriptedClock;

class EngineWin32Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Windowed 800 x 600 without sound; false (with the error) when start-up fails.
    bool initiate();
    // Handles the messages Windows sends a new window (activation among them)
    // so that a test can arrange state those messages would reset.
    void settleWindowMessages();
    std::vector<std::string> logLines() const;
    // The back buffer's pixel as 0xRRGGBB (0xDEADBEEF when it cannot be read).
    uint32_t backBufferPixel(int x, int y) const;
    // The whole back buffer, row after row, as 0xRRGGBB; empty when it cannot be read.
    std::vector<uint32_t> backBufferPixels() const;
    std::string logPath() const { return folder.file("engine.log"); }
    // The window and device as the interface gives them (null before start-up).
    HWND engineWindow() const;
    IDirect3DDevice8* engineDevice() const;

    testsupport::TempDir folder;
    ScriptedClock clock;
    EngineImpl* engine = nullptr;
};

} // namespace enginetest
