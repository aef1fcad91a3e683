// The engine's state table: typed setters and getters keyed by the state
// identifiers, with the rules of when a value is stored and what it changes.
#include "engine/EngineImplWin32.h"

#include <cstdio>

#include "engine/BatcherDX8.h"
#include "engine/GraphicsDeviceDX8.h"

// Each flag follows its own rule for when it is stored: some apply at once, some only before the
// device exists, and some only when the value changes.
void EngineImpl::System_SetFlag(EngineFlagState state, bool value) {
    switch (state) {
    case Windowed:
        // A switch is refused while a scene is open or while the window is embedded in a parent
        // window, and the stored value stays as it was.
        if (batcher().sceneOpen() || mainWindow.parent() != nullptr) {
            return;
        }
        // Before the device exists only the flag is stored, and window creation reads it later.
        // The same happens when the value is unchanged, so nothing is reset.
        if (!graphics().hasDevice() || value == windowed) {
            windowed = value;
            return;
        }
        // If the graphics side does not yet know both presentation modes, the request is dropped
        // and `windowed` keeps its old value.
        if (!graphics().bothModesKnown()) {
            return;
        }
        // The windowed place is saved only when leaving windowed mode, while the window still has
        // its windowed layout.
        if (windowed) {
            mainWindow.rememberWindowedPlace();
        }
        // The graphics presentation and the window style are switched before the device is
        // restored, and the window is fitted to the new mode afterwards.
        windowed = value;
        graphics().usePresentation(windowed);
        mainWindow.setStyle(windowed);
        restoreDevice();
        mainWindow.adjust(windowed);
        return;
    // Once the device exists the depth buffer can no longer change, and later calls are ignored.
    case DepthBuffer:
        if (!graphics().hasDevice()) {
            depthBuffer = value;
        }
        return;
    // This is applied to the batcher on every call, even when the value is unchanged.
    case LinearFiltering:
        linearFiltering = value;
        batcher().setFiltering(value);
        return;
    case SoundEnabled:
        // An unchanged value returns early so that audio is not started or stopped twice.
        if (value == soundEnabled) {
            return;
        }
        soundEnabled = value;
        // With no window yet only the flag changes; audio needs the window handle to start.
        if (mainWindow.handle() != nullptr) {
            if (value) {
                audio.start(mainWindow.handle());
            } else {
                audio.stop();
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
        // The batcher's addressing mode is touched only when the flag really changes.
        if (value == clampTextures) {
            return;
        }
        clampTextures = value;
        batcher().setAddressing(value);
        return;
    // Frame pacing is handed to the clock and not kept here, which is why `System_GetFlag` always
    // reports false for it.
    case FramePacing:
        clock.setPacing(value);
        return;
    }
}

// Each state stores the callback as given. A null frame callback later makes `System_Start` refuse
// to run.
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

// The parent can be set only before the main window exists. Any later call, or any other state, is
// ignored.
void EngineImpl::System_SetParentWindow(EngineWindowState state, EngineWindow value) {
    if (state == ParentWindow && mainWindow.handle() == nullptr) {
        mainWindow.setParent(reinterpret_cast<HWND>(value));
    }
}

void EngineImpl::System_SetNumber(EngineNumberState state, int value) {
    switch (state) {
    // Screen width and height are accepted only before the device exists.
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
    // The depth is only a request to the graphics side; the getter reads the value back from
    // there.
    case ScreenDepth:
        if (!graphics().hasDevice()) {
            graphics().requestScreenDepth(value);
        }
        return;
    // The sample rate can change only while audio is not loaded.
    case SampleRate:
        if (!audio.loaded()) {
            audio.setSampleRate(value);
        }
        return;
    case EffectVolume:
    case MusicVolume:
    // The three volumes share one record, so it is read, one field is replaced and the whole
    // record is written back. For example, setting MusicVolume to 50 leaves the effect and stream
    // volumes as they were.
    case StreamVolume: {
        SoundVolumes volumes = audio.volumes();
        (state == EffectVolume  ? volumes.effects
         : state == MusicVolume ? volumes.music
                                : volumes.streams) = value;
        audio.setVolumes(volumes);
        return;
    }
    // The rate cannot change during an open scene.
    case FrameRate:
        if (batcher().sceneOpen()) {
            return;
        }
        // The device is restored only when the sign flips between negative (follow the display)
        // and non-negative. Going from 60 to -1 restores it with display pacing on, while going
        // from 60 to 30 only updates the stored rate and the clock.
        if (graphics().hasDevice() && (frameRate < 0) != (value < 0)) {
            graphics().setDisplayPaced(value == -1);
            restoreDevice();
        }
        frameRate = value;
        clock.setFrameRate(value);
        return;
    // Power status is read-only, so setting it does nothing.
    case PowerStatus:
        return;
    case FrameWait:
        // Set between frames (a window procedure while the loop idles), it
        // replaces the wait in progress at once; the loop reads it after
        // every wake, sent messages included.
        clock.setFrameWait(value);
        return;
    }
}

void EngineImpl::System_SetText(EngineTextState state, const char* value) {
    switch (state) {
    case IconResource:
        mainWindow.setIcon(value);
        return;
    case WindowTitle:
        mainWindow.setTitle(value);
        return;
    case IniFile:
        // The file name is resolved through `Data_ResolvePath`, and null clears the setting.
        resources.setIniFile(value != nullptr ? Data_ResolvePath(value) : nullptr);
        return;
    case LogFile:
        // A null value closes the log; any other value opens the resolved path.
        if (value == nullptr) {
            engineLog.close();
            return;
        }
        engineLog.open(Data_ResolvePath(value));
        return;
    case AppDirectory:
        // A null directory is ignored and the current one stays.
        if (value != nullptr) {
            resources.setAppDirectory(value);
        }
        return;
    }
}

// Returns the stored flags. FramePacing and any unknown state give false.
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
    return false;
}

// DeviceRestored, ModeSwitched and ModeSwitch give null even when a callback has been set.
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

// The window handles are returned cast to the opaque `EngineWindow` type. Each is null before it
// has been set or created.
EngineWindow EngineImpl::System_GetWindow(EngineWindowState state) {
    switch (state) {
    case WindowHandle:
        return reinterpret_cast<EngineWindow>(mainWindow.handle());
    case ParentWindow:
        return reinterpret_cast<EngineWindow>(mainWindow.parent());
    }
    return nullptr;
}

// Screen depth, sample rate, volumes, power status and frame wait come from their subsystems; the
// other values are fields here. Unknown states give 0.
int EngineImpl::System_GetNumber(EngineNumberState state) {
    switch (state) {
    case ScreenWidth:
        return screenWidth;
    case ScreenHeight:
        return screenHeight;
    case ScreenDepth:
        return graphics().screenDepth();
    case SampleRate:
        return audio.sampleRate();
    case EffectVolume:
        return audio.volumes().effects;
    case MusicVolume:
        return audio.volumes().music;
    case StreamVolume:
        return audio.volumes().streams;
    case FrameRate:
        return frameRate;
    case PowerStatus:
        return powerProbe.status();
    case FrameWait:
        return clock.frameWait();
    }
    return 0;
}

// Each text is read back from the object that stores it, and unknown states give null.
const char* EngineImpl::System_GetText(EngineTextState state) {
    switch (state) {
    case IconResource:
        return mainWindow.icon();
    case WindowTitle:
        return mainWindow.title();
    case IniFile:
        return resources.iniFile();
    case LogFile:
        return engineLog.path();
    case AppDirectory:
        return resources.appDirectory();
    }
    return nullptr;
}
