// Under Wine: the application's teardown on the real shell, window and
// device. Its own release of the engine shuts the engine down; what the
// shell lets go of afterwards (the keyboard hook, the renderer) finds the
// window already gone.
#include "engine/EngineDeviceDX8.h"
#include "engine/EngineImplWin32.h"
#include "engine/EngineReference.h"
#include "pr/DX8Renderer.h"
#include "tests/support/TempDir.h"
#include "wf/app/Application.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

struct Seen {
    HWND window = nullptr;
    bool windowAtRendererEnd = true;
    bool engineAtRendererEnd = true;
};

// The shell's renderer, noting what is left of the engine when it goes.
class ProbeRenderer : public pr::DX8Renderer {
public:
    ProbeRenderer(IDirect3DDevice8* device, Seen& seen) : pr::DX8Renderer(device), seen(seen) {}
    ~ProbeRenderer() override {
        seen.windowAtRendererEnd = IsWindow(seen.window) != FALSE;
        seen.engineAtRendererEnd = EngineImpl::instance() != nullptr;
    }

private:
    Seen& seen;
};

class ProbeApplication : public wf::Application {
public:
    explicit ProbeApplication(Seen& seen) : seen(seen) {}
    bool createRenderer() override {
        EngineReference engine;
        renderer = ph::adopt<pr::Renderer>(new ProbeRenderer(EngineDevice(engine.get()), seen));
        return true;
    }

private:
    Seen& seen;
};

std::string windowsPath(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

TEST(ApplicationTeardownWin32, EngineIsShutDownBeforeTheShellLetsGoOfTheRenderer) {
    testsupport::TempDir data; // no settings file: full screen, so no window-fit warning
    Seen seen;
    auto* app = new ProbeApplication(seen);
    app->setDataFolderPath(windowsPath(data.path()));
    app->setRequestedSize({320, 240});
    ASSERT_TRUE(app->initialize());
    {
        EngineReference engine;
        seen.window = reinterpret_cast<HWND>(engine->System_GetWindow(WindowHandle));
    }
    ASSERT_TRUE(IsWindow(seen.window));
    delete app;
    EXPECT_FALSE(seen.windowAtRendererEnd);
    EXPECT_FALSE(seen.engineAtRendererEnd);
    EXPECT_FALSE(IsWindow(seen.window));
    MSG message; // the destroyed window's quit message is not for later tests
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

} // namespace
