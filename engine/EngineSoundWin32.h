#pragma once
// Sound through the audio library loaded at run time from "bass.dll": start-up
// with its version check, silent mode, the global volumes and the operations
// on samples, tracker music, streams and voices (named as the engine's own).
// Every operation answers its empty result while the library is not usable.

#include <windows.h>

#include <cstdint>

#include "engine/Engine.h"

class EngineLog;
class EngineResources;
struct SoundLibrary;

struct EngineStreamEntry {
    uint32_t stream;
    void* data; // from the resources' loadFile, lives as long as the stream
    EngineStreamEntry* next;
};

// Global volumes, 0 to 100.
struct SoundVolumes {
    int effects = 100;
    int music = 100;
    int streams = 100;
};

class EngineSound final {
public:
    // Files named instead of given in memory are read through `resources`.
    EngineSound(EngineLog& log, EngineResources& resources);
    EngineSound(const EngineSound&) = delete;
    EngineSound& operator=(const EngineSound&) = delete;

    // Loads the library and opens its output for `window`; true when it is
    // loaded already. Without an output device it runs silent. False (the
    // error logged) when the library is missing or not the version expected.
    bool start(HWND window);
    // Closes the output, unloads the library and frees the streams' data.
    void stop();

    bool loaded() const { return library != nullptr; }
    bool silent() const { return noOutput; } // loaded, but no output device
    bool keepsStreamData() const { return streams != nullptr; }

    // The output's rate, used by the next start.
    int sampleRate() const { return rate; }
    void setSampleRate(int hertz) { rate = hertz; }
    const SoundVolumes& volumes() const { return levels; }
    void setVolumes(const SoundVolumes& volumes); // at once while started

    EngineSample Sample_Load(const void* data, uint32_t size);
    void Sample_Free(EngineSample sample);
    EngineChannel Sample_Play(EngineSample sample);
    EngineChannel Sample_PlayAdjusted(EngineSample sample, int volume, int pan, float pitch,
                                      bool loop);

    EngineMusic Tracker_Load(const void* data, uint32_t size);
    void Tracker_Free(EngineMusic music);
    EngineChannel Tracker_Play(EngineMusic music, bool loop, int volume, int order, int row);
    void Tracker_SetAmplify(EngineMusic music, int amplify);
    int Tracker_GetAmplify(EngineMusic music);
    int Tracker_GetOrderCount(EngineMusic music);
    void Tracker_SetPosition(EngineMusic music, int order, int row);
    bool Tracker_GetPosition(EngineMusic music, int* order, int* row);
    void Tracker_SetInstrumentVolume(EngineMusic music, int instrument, int volume);
    int Tracker_GetInstrumentVolume(EngineMusic music, int instrument);
    void Tracker_SetChannelVolume(EngineMusic music, int channel, int volume);
    int Tracker_GetChannelVolume(EngineMusic music, int channel);

    EngineStream Stream_Open(const void* data, uint32_t size);
    void Stream_Close(EngineStream stream);
    EngineChannel Stream_Start(EngineStream stream, bool loop, int volume);

    void Voice_SetPan(EngineChannel channel, int pan);
    void Voice_SetVolume(EngineChannel channel, int volume);
    void Voice_SetPitch(EngineChannel channel, float pitch);
    void Voice_Pause(EngineChannel channel);
    void Voice_Resume(EngineChannel channel);
    void Voice_Stop(EngineChannel channel);
    void Voice_PauseAll();
    void Voice_ResumeAll();
    void Voice_StopAll();
    bool Voice_IsPlaying(EngineChannel channel);
    float Voice_GetLength(EngineChannel channel);
    float Voice_GetPosition(EngineChannel channel);
    void Voice_SetPosition(EngineChannel channel, float seconds);
    void Voice_SlideTo(EngineChannel channel, float time, int volume, int pan, float pitch);
    bool Voice_IsSliding(EngineChannel channel);

private:
    void applyVolumes();
    // The bytes a loader works on: a file read here (to be given back through
    // the resources' freeFile) when `size` is 0, else the caller's block.
    const void* soundData(const void* data, uint32_t& size, void*& loaded);

    EngineLog& log;
    EngineResources& resources;
    HMODULE library = nullptr;
    SoundLibrary* sound = nullptr; // entry points, valid while the library is loaded
    bool noOutput = false;
    EngineStreamEntry* streams = nullptr;
    int rate = 44100;
    SoundVolumes levels;
};
