// The engine's state table: typed setters and getters keyed by the state
// identifiers, with the rules of when a value is stored and what it changes.
#include "engine/EngineImplWin32.h"

#include <cstdio>

#include "engine/BatcherDX8.h"
#include "engine/FrameTiming.h"
#include "engine/GraphicsDeviceDX8.h"

namespace {

// Lets the setters refuse changes while the batcher has a scene open.
bool sceneOpen(const EngineImpl& engine) {
    return engine.batcher().sceneOpen();
}

} // namespace

// Some flags apply at once and some are only stored until the device exists.
void EngineImpl::System_SetFlag(EngineFlagState state, bool value) {
    switch (state) {
    case Windowed:
        // Switching is refused while a scene is open or the engine sits in a parent window.
        if (sceneOpen(*this) || parentWindow != nullptr) {
            return;
        }
        // Without a device, or when nothing changes, only the flag is stored.
        if (!graphics().hasDevice() || value == windowed) {
            windowed = value;
            return;
        }
        // A switch needs both the windowed and full-screen modes known; otherwise the request is
        // dropped and the flag stays.
        if (!graphics().bothModesKnown()) {
            return;
        }
        // Saves the window rectangle while windowed still holds the old value, before leaving
        // windowed mode.
        if (windowed) {
            GetWindowRect(window, &windowedRect);
        }
        // The flag, presentation and window style are changed before restoreDevice and
        // adjustWindow run.
        windowed = value;
        graphics().usePresentation(windowed);
        SetWindowLongPtrA(window, GWL_STYLE, windowed ? windowedStyle : fullScreenStyle);
        restoreDevice();
        adjustWindow();
        return;
    // Only stored before the device exists; later calls are ignored.
    case DepthBuffer:
        if (!graphics().hasDevice()) {
            depthBuffer = value;
        }
        return;
    case LinearFiltering:
        linearFiltering = value;
        batcher().setFiltering(value);
        return;
    // Sound starts or stops at once only when the window exists; otherwise the value is just
    // recorded.
    case SoundEnabled:
        if (value == soundEnabled) {
            return;
        }
        soundEnabled = value;
        if (window != nullptr) {
            if (value) {
                startSound();
            } else {
                stopSound();
            }
        }
        return;
    case RunUnfocused:
        runUnfocused = value;
        return;
    case HideCursor:
        hideCursor = value;
        return;
    case ClampTextures:
        // An unchanged value skips the batcher call.
        if (value == clampTextures) {
            return;
        }
        clampTextures = value;
        batcher().setAddressing(value);
        return;
    case FramePacing:
        framePacing = value;
        // Turning pacing off also clears extraDelay.
        if (!value) {
            extraDelay = 0;
        }
        return;
    }
}

// Callbacks are stored as given, null included.
void EngineImpl::System_SetCallback(EngineCallbackState state, EngineCallback value) {
    switch (state) {
    case FrameCallback:
        frameCallback = value;
        return;
    case RenderCallback:
        renderCallback = value;
        return;
    case FocusLostCallback:
        focusLostCallback = value;
        return;
    case FocusGainedCallback:
        focusGainedCallback = value;
        return;
    case DeviceRestoredCallback:
        deviceRestoredCallback = value;
        return;
    case CloseRequestCallback:
        closeRequestCallback = value;
        return;
    case ModeSwitchedCallback:
        modeSwitchedCallback = value;
        return;
    case ModeSwitchCallback:
        modeSwitchCallback = value;
        return;
    }
}

void EngineImpl::System_SetParentWindow(EngineWindowState state, EngineWindow value) {
    // Accepted only before the window exists.
    if (state == ParentWindow && window == nullptr) {
        parentWindow = reinterpret_cast<HWND>(value);
    }
}

void EngineImpl::System_SetNumber(EngineNumberState state, int value) {
    switch (state) {
    // Width, height and depth only change before the device exists.
    case ScreenWidth:
        if (!graphics().hasDevice()) {
            screenWidth = value;
        }
        return;
    case ScreenHeight:
        if (!graphics().hasDevice()) {
            screenHeight = value;
        }
        return;
    case ScreenDepth:
        if (!graphics().hasDevice()) {
            graphics().requestScreenDepth(value);
        }
        return;
    case SampleRate:
        // Sample rate only changes before the sound library is loaded.
        if (soundLibrary == nullptr) {
            sampleRate = value;
        }
        return;
    case EffectVolume:
    case MusicVolume:
    case StreamVolume:
        (state == EffectVolume  ? effectVolume
         : state == MusicVolume ? musicVolume
                                : streamVolume) = value;
        // The volume is always stored, but applied at once only when the sound library is loaded.
        if (soundLibrary != nullptr) {
            applyGlobalVolumes();
        }
        return;
    case FrameRate:
        if (sceneOpen(*this)) {
            return;
        }
        // The device is restored only when the rate crosses between negative and non-negative, and
        // -1 selects display pacing: 60 to -1 restores with pacing, 60 to 30 just updates the
        // interval.
        if (graphics().hasDevice() && (frameRate < 0) != (value < 0)) {
            graphics().setDisplayPaced(value == -1);
            restoreDevice();
        }
        frameRate = value;
        fixedInterval = frametiming::fixedIntervalFor(value);
        return;
    // Ignored by the setter; the value is only read.
    case PowerStatus:
        return;
    case FrameWait:
        frameWait = value;
        // Set between frames (a window procedure while the loop idles), it
        // replaces the wait in progress at once; the loop reads it after
        // every wake, sent messages included.
        idleAfterFrame = frametiming::idleRequestFor(value, lastFrameTick);
        return;
    }
}

void EngineImpl::System_SetText(EngineTextState state, const char* value) {
    switch (state) {
    // With a window, its class icon is replaced at once.
    case IconResource:
        iconResource = value;
        if (window != nullptr) {
            SetClassLongPtrA(window, GCLP_HICON,
                             reinterpret_cast<LONG_PTR>(LoadIconA(moduleInstance, value)));
        }
        return;
    case WindowTitle:
        // Null becomes an empty title; longer text is cut to the buffer.
        enginepaths::copyBounded(windowTitle, sizeof(windowTitle), value != nullptr ? value : "");
        if (window != nullptr) {
            SetWindowTextA(window, windowTitle);
        }
        return;
    case IniFile:
        // Null clears the name, which turns ini reads and writes off; other names are resolved
        // against the app directory.
        if (value == nullptr) {
            iniFile[0] = '\0';
        } else {
            enginepaths::copyBounded(iniFile, sizeof(iniFile), Data_ResolvePath(value));
        }
        return;
    case LogFile:
        if (value == nullptr) {
            logFile[0] = '\0';
            return;
        }
        enginepaths::copyBounded(logFile, sizeof(logFile), Data_ResolvePath(value));
        if (logFile[0] != '\0') {
            // Opening with "w" empties the log now and checks it is writable; otherwise the name
            // is cleared.
            FILE* file = fopen(logFile, "w");
            if (file == nullptr) {
                logFile[0] = '\0';
            } else {
                fclose(file);
            }
        }
        return;
    case AppDirectory:
        // Null keeps the previous directory; ini and log paths already resolved are not updated.
        if (value != nullptr) {
            enginepaths::copyBounded(appDirectory, sizeof(appDirectory), value);
        }
        return;
    }
}

bool EngineImpl::System_GetFlag(EngineFlagState state) {
    switch (state) {
    case Windowed:
        return windowed;
    case DepthBuffer:
        return depthBuffer;
    case LinearFiltering:
        return linearFiltering;
    case SoundEnabled:
        return soundEnabled;
    case RunUnfocused:
        return runUnfocused;
    case HideCursor:
        return hideCursor;
    case ClampTextures:
        return clampTextures;
    case FramePacing:
        return false; // write-only
    }
    // Reached only for values outside the enum.
    return false;
}

EngineCallback EngineImpl::System_GetCallback(EngineCallbackState state) {
    switch (state) {
    case FrameCallback:
        return frameCallback;
    case RenderCallback:
        return renderCallback;
    case FocusLostCallback:
        return focusLostCallback;
    case FocusGainedCallback:
        return focusGainedCallback;
    case CloseRequestCallback:
        return closeRequestCallback;
    case DeviceRestoredCallback:
    case ModeSwitchedCallback:
    case ModeSwitchCallback:
        return nullptr; // write-only
    }
    return nullptr;
}

EngineWindow EngineImpl::System_GetWindow(EngineWindowState state) {
    switch (state) {
    case WindowHandle:
        return reinterpret_cast<EngineWindow>(window);
    case ParentWindow:
        return reinterpret_cast<EngineWindow>(parentWindow);
    }
    return nullptr;
}

int EngineImpl::System_GetNumber(EngineNumberState state) {
    switch (state) {
    case ScreenWidth:
        return screenWidth;
    case ScreenHeight:
        return screenHeight;
    case ScreenDepth:
        return graphics().screenDepth();
    case SampleRate:
        return sampleRate;
    case EffectVolume:
        return effectVolume;
    case MusicVolume:
        return musicVolume;
    case StreamVolume:
        return streamVolume;
    case FrameRate:
        return frameRate;
    case PowerStatus:
        return powerStatus;
    case FrameWait:
        return frameWait;
    }
    return 0;
}

const char* EngineImpl::System_GetText(EngineTextState state) {
    switch (state) {
    case IconResource:
        return iconResource;
    case WindowTitle:
        return windowTitle;
    case IniFile:
        // An empty buffer is reported as null, not as an empty string.
        return iniFile[0] != '\0' ? iniFile : nullptr;
    case LogFile:
        return logFile[0] != '\0' ? logFile : nullptr;
    case AppDirectory:
        return appDirectory[0] != '\0' ? appDirectory : nullptr;
    }
    return nullptr;
}
