#pragma once
// EngineImpl: the one implementation of Engine, a facade over the engine's
// components (log, resources, sound, power, window, frame clock, input and
// the Direct3D 8 device, textures and batcher). It keeps the state table, the
// start-up and shutdown order, the frame loop, the window procedure and the
// windowed switch, and calls every callback. Windows only, without Direct3D:
// the shell includes it.

#include <windows.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/EngineInputWin32.h"
#include "engine/EngineLog.h"
#include "engine/EngineResourcesWin32.h"
#include "engine/EngineSoundWin32.h"
#include "engine/FrameClock.h"
#include "engine/MainWindowWin32.h"
#include "engine/PowerStatusWin32.h"

class BatcherDX8;
struct DeviceRequest;
struct ScreenDX8;
class GraphicsDeviceDX8;
class TextureRegistryDX8;

class EngineImpl final : public Engine {
public:
    static const uint32_t version = 0x180;

    // The instance, or null before the first AcquireEngine / after the last release.
    static EngineImpl* instance();

    EngineImpl();

    // Engine
    void System_Release() override;
    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetLastError() override;
    void System_WriteLog(const char* format, ...) override;
    bool System_OpenDocument(const char* path) override;
    void System_SaveScreenshot(const char* path) override;
    void System_SetFlag(EngineFlagState state, bool value) override;
    void System_SetCallback(EngineCallbackState state, EngineCallback value) override;
    void System_SetParentWindow(EngineWindowState state, EngineWindow value) override;
    void System_SetNumber(EngineNumberState state, int value) override;
    void System_SetText(EngineTextState state, const char* value) override;
    bool System_GetFlag(EngineFlagState state) override;
    EngineCallback System_GetCallback(EngineCallbackState state) override;
    EngineWindow System_GetWindow(EngineWindowState state) override;
    int System_GetNumber(EngineNumberState state) override;
    const char* System_GetText(EngineTextState state) override;
    void* Data_LoadFile(const char* name, uint32_t* size) override;
    void Data_FreeFile(void* block) override;
    bool Data_AddArchive(const char* name, const char* password) override;
    void Data_RemoveArchive(const char* name) override;
    void Data_RemoveAllArchives() override;
    const char* Data_ResolvePath(const char* name) override;
    const char* Data_FindFiles(const char* mask) override;
    const char* Data_FindFolders(const char* mask) override;
    void Settings_WriteInt(const char* section, const char* key, int value) override;
    int Settings_ReadInt(const char* section, const char* key, int fallback) override;
    void Settings_WriteFloat(const char* section, const char* key, float value) override;
    float Settings_ReadFloat(const char* section, const char* key, float fallback) override;
    void Settings_WriteString(const char* section, const char* key, const char* value) override;
    const char* Settings_ReadString(const char* section, const char* key,
                                    const char* fallback) override;
    void Rand_SetSeed(int seed) override;
    int Rand_Integer(int min, int max) override;
    float Rand_Real(float min, float max) override;
    float Clock_GetTime() override;
    float Clock_GetFrameTime() override;
    int Clock_GetFrameRate() override;
    EngineSample Sample_Load(const void* data, uint32_t size) override;
    void Sample_Free(EngineSample sample) override;
    EngineChannel Sample_Play(EngineSample sample) override;
    EngineChannel Sample_PlayAdjusted(EngineSample sample, int volume, int pan, float pitch,
                                      bool loop) override;
    EngineMusic Tracker_Load(const void* data, uint32_t size) override;
    void Tracker_Free(EngineMusic music) override;
    EngineChannel Tracker_Play(EngineMusic music, bool loop, int volume, int order,
                               int row) override;
    void Tracker_SetAmplify(EngineMusic music, int amplify) override;
    int Tracker_GetAmplify(EngineMusic music) override;
    int Tracker_GetOrderCount(EngineMusic music) override;
    void Tracker_SetPosition(EngineMusic music, int order, int row) override;
    bool Tracker_GetPosition(EngineMusic music, int* order, int* row) override;
    void Tracker_SetInstrumentVolume(EngineMusic music, int instrument, int volume) override;
    int Tracker_GetInstrumentVolume(EngineMusic music, int instrument) override;
    void Tracker_SetChannelVolume(EngineMusic music, int channel, int volume) override;
    int Tracker_GetChannelVolume(EngineMusic music, int channel) override;
    EngineStream Stream_Open(const void* data, uint32_t size) override;
    void Stream_Close(EngineStream stream) override;
    EngineChannel Stream_Start(EngineStream stream, bool loop, int volume) override;
    void Voice_SetPan(EngineChannel channel, int pan) override;
    void Voice_SetVolume(EngineChannel channel, int volume) override;
    void Voice_SetPitch(EngineChannel channel, float pitch) override;
    void Voice_Pause(EngineChannel channel) override;
    void Voice_Resume(EngineChannel channel) override;
    void Voice_Stop(EngineChannel channel) override;
    void Voice_PauseAll() override;
    void Voice_ResumeAll() override;
    void Voice_StopAll() override;
    bool Voice_IsPlaying(EngineChannel channel) override;
    float Voice_GetLength(EngineChannel channel) override;
    float Voice_GetPosition(EngineChannel channel) override;
    void Voice_SetPosition(EngineChannel channel, float seconds) override;
    void Voice_SlideTo(EngineChannel channel, float time, int volume, int pan,
                       float pitch) override;
    bool Voice_IsSliding(EngineChannel channel) override;
    void Input_GetMousePosition(float* x, float* y) override;
    void Input_SetMousePosition(float x, float y) override;
    int Input_GetWheel() override;
    bool Input_IsMouseInside() override;
    bool Input_WasPressed(int key) override;
    bool Input_WasReleased(int key) override;
    bool Input_IsKeyHeld(int key) override;
    const char* Input_KeyName(int key) override;
    int Input_LastKey() override;
    int Input_LastChar() override;
    bool Input_PopEvent(EngineEvent* event) override;
    void Input_SetCursor(EngineCursor cursor) override;
    bool Gfx_BeginScene(EngineTarget* target) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(uint32_t colour) override;
    void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour, float z) override;
    void Gfx_DrawTriangle(const EngineTriangle* triangle) override;
    void Gfx_DrawQuad(const EngineQuad* quad, int unused) override;
    void Gfx_DrawQuadLayered(const EngineQuad* quad) override;
    EngineVertex* Gfx_BeginBatch(int type, EngineTexture texture, EngineTexture texture2, int blend,
                                 int* maxCount) override;
    void Gfx_EndBatch(int count) override;
    void Gfx_SetClipRect(int x, int y, int w, int h) override;
    void Gfx_SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                              float vscale) override;
    EngineTarget* Gfx_CreateTarget(int width, int height, bool withDepth) override;
    void Gfx_FreeTarget(EngineTarget* target) override;
    EngineTexture Gfx_GetTargetTexture(EngineTarget* target) override;
    EngineTexture Gfx_CreateTexture(int width, int height) override;
    EngineTexture Gfx_LoadTexture(const void* data, uint32_t size, bool mipmaps) override;
    void Gfx_FreeTexture(EngineTexture texture) override;
    int Gfx_TextureWidth(EngineTexture texture, bool sourceSize) override;
    int Gfx_TextureHeight(EngineTexture texture, bool sourceSize) override;
    uint32_t* Gfx_LockTexture(EngineTexture texture, bool readOnly, int left, int top, int width,
                              int height) override;
    void Gfx_UnlockTexture(EngineTexture texture) override;

    // The application shell's seam. System_Initiate runs the same start-up
    // steps; the shell brings its own window procedure and title, and starts
    // no sound. A failing step has cleaned up after itself.
    bool registerWindowClass(WNDPROC procedure);
    HWND createWindow(const char* title); // null when Windows refuses it
    bool startDevices();                  // shows the window, starts graphics
    void finishStartUp();                 // paints black, starts the clock from now
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool isActive() const { return active; }
    void deactivate() { active = false; } // the shell let its window close
    bool toggleFullScreen();
    // Full screen comes back a second after the window is active again.
    void restoreFullScreenLater() { restoreFullScreenPending = true; }

    // The components, for the tests to observe and arrange; the shell needs
    // none of them.
    const EngineSound& sound() const { return audio; }
    const PowerStatusProbe& power() const { return powerProbe; }
    FrameClock& frameClock() { return clock; } // its clock can be replaced
    EngineInputWin32& input() { return userInput; }
    GraphicsDeviceDX8& graphics() { return *graphicsDevice; }
    const GraphicsDeviceDX8& graphics() const { return *graphicsDevice; }
    TextureRegistryDX8& textures() { return *textureRegistry; }
    BatcherDX8& batcher() { return *drawBatcher; }
    const BatcherDX8& batcher() const { return *drawBatcher; }
    // The windowed/full-screen toggle waiting for the window to come back.
    bool fullScreenRestorePending() const { return restoreFullScreenPending; }
    float fullScreenRestoreDeadline() const { return restoreDeadline; } // -1: none
    // Arranges the toggle to run once the running time reaches `seconds`.
    void restoreFullScreenAt(float seconds) { restoreDeadline = seconds; }
    // The device brought back as after a loss; its resources dropped as
    // before a reset.
    bool restoreDevice();
    void releaseDeviceResources();

private:
    ~EngineImpl();
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
    void fail(const char* text); // stores the last error and logs it
    void focusChange(bool nowActive);
    // Runs the windowed/full-screen toggle once the restore deadline passed.
    void checkDelayedRestore();
    // The display's refresh rate, for the pacing of FrameRate -1.
    void readRefreshRate();
    void addInputEvent(int type, int key, int scanCode, int flags, int x, int y);
    void clearInput();
    void resetInput();
    void updateMouseInside();

    // Graphics started (the Direct3D object exists), asked anew each time:
    // windows send messages while graphics goes.
    bool graphicsStarted() const;
    bool hasDevice() const;
    void saveBackBuffer(const char* path);
    DeviceRequest deviceRequest() const; // the settings the device is made with
    ScreenDX8 screen() const;            // the back buffer a scene without a target draws to
    bool initGraphics();
    void releaseGraphics();
    // restoreDevice for a device that needs it, tried at most once a second
    // while it fails (DeviceRecovery).
    bool retryRestore();
    bool createDeviceResources();
    void resize(int width, int height);

    // In dependency order: each may use those above it.
    EngineLog engineLog;
    EngineResources resources{engineLog};
    EngineSound audio{engineLog, resources};
    PowerStatusProbe powerProbe;
    MainWindow mainWindow;
    FrameClock clock;
    EngineInputWin32 userInput;
    std::unique_ptr<GraphicsDeviceDX8> graphicsDevice;
    std::unique_ptr<TextureRegistryDX8> textureRegistry;
    std::unique_ptr<BatcherDX8> drawBatcher; // draws on the device

    // The state table's settings.
    int screenWidth = 800, screenHeight = 600;
    bool windowed = false, depthBuffer = false, linearFiltering = true;
    bool soundEnabled = true;
    int frameRate = 0;
    bool hideCursor = true, runUnfocused = false;
    bool clampTextures = false;

    EngineCallback frameCallback = nullptr;
    EngineCallback renderCallback = nullptr;
    EngineCallback focusLostCallback = nullptr;
    EngineCallback focusGainedCallback = nullptr;
    EngineCallback deviceRestoredCallback = nullptr;
    EngineCallback closeRequestCallback = nullptr;
    EngineCallback modeSwitchedCallback = nullptr;
    EngineCallback modeSwitchCallback = nullptr;

    bool active = false;
    int startNesting = 0; // System_Start calls in progress
    bool restoreFullScreenPending = false;
    float restoreDeadline = -1.0f; // running time at which the toggle runs; -1: none
};
