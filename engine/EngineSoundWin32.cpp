/*
 * Wraps an audio library loaded at run time behind the engine's sample, tracker, stream and voice
 * calls. start loads the library, checks its version and fetches every entry point into a table,
 * publishing the table only once it is whole, so the other methods need just one null test before
 * calling through it; stop undoes this in reverse. Loaders take either a memory block with its
 * size or a file name with size zero, and file names are read through the resources. The data a
 * stream plays from is kept in a list until that stream closes or the sound stops.
 */
#include "engine/EngineSoundWin32.h"

#include "engine/EngineLog.h"
#include "engine/EngineResourcesWin32.h"
#include "engine/SoundLibraryWin32.h"

namespace {

// Sets or clears only the loop bit, so the channel's other flags pass through unchanged.
DWORD withLoopFlag(DWORD flags, bool loop) {
    return loop ? (flags | SoundFlagLoop) : (flags & ~static_cast<DWORD>(SoundFlagLoop));
}

// Puts the order in the low word and the row, with bit 0x8000 set, in the high word: order 3, row
// 16 gives MAKELONG(3, 0x8010).
DWORD musicPosition(int order, int row) {
    return MAKELONG(static_cast<WORD>(order), static_cast<WORD>(row | 0x8000));
}

} // namespace

EngineSound::EngineSound(EngineLog& log, EngineResources& resources)
    : log(log), resources(resources) {}

// Kept even before start; applyVolumes does nothing without the library, and start applies the
// volumes later.
void EngineSound::setVolumes(const SoundVolumes& volumes) {
    levels = volumes;
    applyVolumes();
}

bool EngineSound::start(HWND window) {
    // Already loaded: no second load or init.
    if (library != nullptr) {
        return true;
    }
    library = LoadLibraryA("bass.dll");
    if (library == nullptr) {
        log.fail("Can't load BASS.DLL");
        return false;
    }
    BASS_GetVersion_t getVersion = reinterpret_cast<BASS_GetVersion_t>(
        reinterpret_cast<void*>(GetProcAddress(library, "BASS_GetVersion")));
    // Only the high word of the version is compared, against SoundVersionHigh.
    if (getVersion == nullptr || HIWORD(getVersion()) != SoundVersionHigh) {
        log.fail("Incorrect BASS.DLL version");
        return false;
    }
    SoundLibrary* entries = new SoundLibrary();
    bool complete = true;
// Expands once per entry point listed in SOUND_ENTRY_POINTS, fetching each by its own name;
// complete turns false at the first one missing and stays false.
#define SOUND_FETCH(name, result, arguments)                                                       \
    entries->name =                                                                                \
        reinterpret_cast<name##_t>(reinterpret_cast<void*>(GetProcAddress(library, #name)));       \
    complete = complete && entries->name != nullptr;
    SOUND_ENTRY_POINTS(SOUND_FETCH)
#undef SOUND_FETCH
    if (!complete) {
        // Calling through a missing entry point would crash: refuse the library.
        delete entries;
        log.fail("Incorrect BASS.DLL version");
        return false;
    }
    // Published only once complete, so every method that tests sound sees a full table.
    sound = entries;

    noOutput = false;
    if (sound->BASS_Init(-1, rate, 0, window, nullptr)) {
        const char* description = sound->BASS_GetDeviceDescription(1);
        log.write("Sound Device: %s", description != nullptr ? description : "");
        log.write("Sample rate: %ld\n", static_cast<long>(rate));
    } else {
        log.write("BASS Init failed, using no sound");
        // The result of this fallback init is not checked; from now on, noOutput makes Sample_Load
        // and Stream_Open answer 1.
        sound->BASS_Init(0, rate, 0, window, nullptr);
        noOutput = true;
    }
    applyVolumes();
    return true;
}

void EngineSound::applyVolumes() {
    if (sound == nullptr) {
        return;
    }
    // The 0 to 100 levels go to the library as they are.
    sound->BASS_SetConfig(SoundConfigSampleVolume, levels.effects);
    sound->BASS_SetConfig(SoundConfigMusicVolume, levels.music);
    sound->BASS_SetConfig(SoundConfigStreamVolume, levels.streams);
}

void EngineSound::stop() {
    if (library != nullptr) {
        // The table is dropped before FreeLibrary, since its pointers lead into the library.
        if (sound != nullptr) {
            sound->BASS_Stop();
            sound->BASS_Free();
            delete sound;
            sound = nullptr;
        }
        FreeLibrary(library);
        library = nullptr;
    }
    // Runs even when the library was never loaded, emptying the list of kept stream data.
    while (streams != nullptr) {
        EngineStreamEntry* next = streams->next;
        resources.freeFile(streams->data);
        delete streams;
        streams = next;
    }
}

const void* EngineSound::soundData(const void* data, uint32_t& size, void*& loaded) {
    loaded = nullptr;
    // A non-zero size means the caller's block. Zero means data is a file name, and size is filled
    // with the file's length: a 2048-byte file named by Sample_Load("hit.wav", 0) gives size 2048.
    if (size != 0) {
        return data;
    }
    loaded = resources.loadFile(static_cast<const char*>(data), &size);
    return loaded;
}

EngineSample EngineSound::Sample_Load(const void* data, uint32_t size) {
    if (sound == nullptr) {
        return 0;
    }
    if (noOutput) {
        // Silent mode answers the non-zero handle 1 without reading anything, so callers see a
        // loaded sample.
        return 1;
    }
    void* loaded = nullptr;
    data = soundData(data, size, loaded);
    if (data == nullptr) {
        return 0;
    }
    DWORD sample = sound->BASS_SampleLoad(TRUE, data, 0, size, 4, SoundFlagOverrideQuietest);
    if (sample == 0) {
        // Not a plain sample: decode it as a compressed stream into a new sample.
        const DWORD stream = sound->BASS_StreamCreateFile(TRUE, data, 0, size, SoundFlagDecode);
        if (stream != 0) {
            DWORD length = static_cast<DWORD>(sound->BASS_ChannelGetLength(stream));
            SoundChannelInfo info;
            ZeroMemory(&info, sizeof(info));
            sound->BASS_ChannelGetInfo(stream, &info);
            // The decoded length is halved for mono, and halved again unless the data is 8-bit:
            // 400000 bytes of mono 16-bit decode give 100000, while stereo 8-bit stays 400000.
            if (info.chans < 2) {
                length >>= 1;
            }
            if (!(info.flags & SoundFlag8Bits)) {
                length >>= 1;
            }
            void* buffer = sound->BASS_SampleCreate(length, info.freq, 2, 4,
                                                    info.flags | SoundFlagOverrideQuietest);
            if (buffer == nullptr) {
                sound->BASS_StreamFree(stream);
                log.fail("Can't create sound effect: Not enough memory");
                resources.freeFile(loaded);
                return 0;
            }
            // Fills the new sample from the decoder; SampleCreateDone then yields its handle, or
            // 0.
            sound->BASS_ChannelGetData(stream, buffer, length);
            sample = sound->BASS_SampleCreateDone();
            sound->BASS_StreamFree(stream);
            if (sample == 0) {
                log.fail("Can't create sound effect");
            }
        }
    }
    // Runs on every path that reaches here; loaded is null for caller blocks, and free of null
    // does nothing.
    resources.freeFile(loaded);
    return sample;
}

void EngineSound::Sample_Free(EngineSample sample) {
    if (sound != nullptr) {
        sound->BASS_SampleFree(sample);
    }
}

EngineChannel EngineSound::Sample_Play(EngineSample sample) {
    if (sound == nullptr) {
        return 0;
    }
    const DWORD channel = sound->BASS_SampleGetChannel(sample, FALSE);
    sound->BASS_ChannelPlay(channel, TRUE);
    return channel;
}

EngineChannel EngineSound::Sample_PlayAdjusted(EngineSample sample, int volume, int pan,
                                               float pitch, bool loop) {
    if (sound == nullptr) {
        return 0;
    }
    SoundSampleInfo info;
    ZeroMemory(&info, sizeof(info));
    sound->BASS_SampleGetInfo(sample, &info);
    const DWORD channel = sound->BASS_SampleGetChannel(sample, FALSE);
    // The pitch scales the sample's own frequency: 1.5 on a 22050 Hz sample plays at 33075 Hz.
    sound->BASS_ChannelSetAttributes(channel, static_cast<int>(pitch * info.freq), volume, pan);
    sound->BASS_ChannelSetFlags(channel, withLoopFlag(info.flags, loop));
    sound->BASS_ChannelPlay(channel, TRUE);
    return channel;
}

EngineMusic EngineSound::Tracker_Load(const void* data, uint32_t size) {
    if (sound == nullptr) {
        return 0;
    }
    void* loaded = nullptr;
    data = soundData(data, size, loaded);
    if (data == nullptr) {
        return 0;
    }
    const DWORD music = sound->BASS_MusicLoad(TRUE, data, 0, 0, SoundMusicFlags, 0);
    if (music == 0) {
        log.fail("Can't load music");
    }
    // The file data is given back right after loading, whereas Stream_Open keeps it for the
    // stream's life.
    resources.freeFile(loaded);
    return music;
}

void EngineSound::Tracker_Free(EngineMusic music) {
    if (sound != nullptr) {
        sound->BASS_MusicFree(music);
    }
}

EngineChannel EngineSound::Tracker_Play(EngineMusic music, bool loop, int volume, int order,
                                        int row) {
    if (sound == nullptr) {
        return 0;
    }
    const DWORD position = sound->BASS_MusicGetOrderPosition(music);
    // A value of -1 keeps that part of the current position: order -1 with row 0 restarts the
    // current order from its first row.
    if (order == -1) {
        order = LOWORD(position);
    }
    if (row == -1) {
        row = HIWORD(position);
    }
    sound->BASS_ChannelSetPosition(music, musicPosition(order, row));
    SoundChannelInfo info;
    ZeroMemory(&info, sizeof(info));
    sound->BASS_ChannelGetInfo(music, &info);
    // The channel's reported frequency goes back unchanged, with the new volume and a pan of 0.
    sound->BASS_ChannelSetAttributes(music, static_cast<int>(info.freq), volume, 0);
    sound->BASS_ChannelSetFlags(music, withLoopFlag(info.flags, loop));
    sound->BASS_ChannelPlay(music, FALSE);
    return music;
}

void EngineSound::Tracker_SetAmplify(EngineMusic music, int amplify) {
    if (sound != nullptr) {
        sound->BASS_MusicSetAttribute(music, 0, amplify);
    }
}

int EngineSound::Tracker_GetAmplify(EngineMusic music) {
    // Here -1 stands for no library, as in the other getters.
    return sound != nullptr ? static_cast<int>(sound->BASS_MusicGetAttribute(music, 0)) : -1;
}

int EngineSound::Tracker_GetOrderCount(EngineMusic music) {
    return sound != nullptr ? static_cast<int>(sound->BASS_MusicGetOrders(music)) : -1;
}

void EngineSound::Tracker_SetPosition(EngineMusic music, int order, int row) {
    if (sound != nullptr) {
        sound->BASS_ChannelSetPosition(music, musicPosition(order, row));
    }
}

bool EngineSound::Tracker_GetPosition(EngineMusic music, int* order, int* row) {
    if (sound == nullptr) {
        return false;
    }
    const DWORD position = sound->BASS_MusicGetOrderPosition(music);
    // An all-ones value from the library is taken as failure and leaves order and row untouched.
    if (position == static_cast<DWORD>(-1)) {
        return false;
    }
    *order = LOWORD(position);
    *row = HIWORD(position);
    return true;
}

void EngineSound::Tracker_SetInstrumentVolume(EngineMusic music, int instrument, int volume) {
    if (sound != nullptr) {
        // Instruments and channels are addressed by offsetting their number into the attribute
        // index, and the matching getters use the same offsets.
        sound->BASS_MusicSetAttribute(music, 0x200 + instrument, volume);
    }
}

int EngineSound::Tracker_GetInstrumentVolume(EngineMusic music, int instrument) {
    return sound != nullptr
               ? static_cast<int>(sound->BASS_MusicGetAttribute(music, 0x200 + instrument))
               : -1;
}

void EngineSound::Tracker_SetChannelVolume(EngineMusic music, int channel, int volume) {
    if (sound != nullptr) {
        sound->BASS_MusicSetAttribute(music, 0x100 + channel, volume);
    }
}

int EngineSound::Tracker_GetChannelVolume(EngineMusic music, int channel) {
    return sound != nullptr
               ? static_cast<int>(sound->BASS_MusicGetAttribute(music, 0x100 + channel))
               : -1;
}

EngineStream EngineSound::Stream_Open(const void* data, uint32_t size) {
    if (sound == nullptr) {
        return 0;
    }
    if (noOutput) {
        // Silent mode answers 1 here too, opening nothing.
        return 1;
    }
    void* loaded = nullptr;
    data = soundData(data, size, loaded);
    if (data == nullptr) {
        return 0;
    }
    const DWORD stream = sound->BASS_StreamCreateFile(TRUE, data, 0, size, 0);
    if (stream == 0) {
        log.fail("Can't load stream");
        resources.freeFile(loaded);
        return 0;
    }
    // Only file data read here is recorded; a caller's block must be kept alive for the stream by
    // the caller.
    if (loaded != nullptr) {
        // The library plays from this memory: keep it until the stream is closed.
        EngineStreamEntry* entry = new EngineStreamEntry();
        entry->stream = stream;
        entry->data = loaded;
        entry->next = streams;
        streams = entry;
    }
    return stream;
}

void EngineSound::Stream_Close(EngineStream stream) {
    if (sound == nullptr) {
        return;
    }
    // Only streams opened from a file name are listed; the others match nothing here and are only
    // freed by the library below.
    for (EngineStreamEntry** link = &streams; *link != nullptr; link = &(*link)->next) {
        if ((*link)->stream == stream) {
            EngineStreamEntry* removed = *link;
            *link = removed->next;
            resources.freeFile(removed->data);
            delete removed;
            break;
        }
    }
    sound->BASS_StreamFree(stream);
}

EngineChannel EngineSound::Stream_Start(EngineStream stream, bool loop, int volume) {
    if (sound == nullptr) {
        return 0;
    }
    SoundChannelInfo info;
    ZeroMemory(&info, sizeof(info));
    sound->BASS_ChannelGetInfo(stream, &info);
    // As in Tracker_Play: the reported frequency, the given volume, pan 0, and the loop bit set as
    // asked.
    sound->BASS_ChannelSetAttributes(stream, static_cast<int>(info.freq), volume, 0);
    sound->BASS_ChannelSetFlags(stream, withLoopFlag(info.flags, loop));
    sound->BASS_ChannelPlay(stream, TRUE);
    return stream;
}

void EngineSound::Voice_SetPan(EngineChannel channel, int pan) {
    if (sound != nullptr) {
        sound->BASS_ChannelSetAttributes(channel, -1, -1, pan);
    }
}

void EngineSound::Voice_SetVolume(EngineChannel channel, int volume) {
    if (sound != nullptr) {
        sound->BASS_ChannelSetAttributes(channel, -1, volume, -101);
    }
}

void EngineSound::Voice_SetPitch(EngineChannel channel, float pitch) {
    if (sound == nullptr) {
        return;
    }
    SoundChannelInfo info;
    ZeroMemory(&info, sizeof(info));
    sound->BASS_ChannelGetInfo(channel, &info);
    // The frequency is the pitch times the channel's reported frequency, read at each call.
    sound->BASS_ChannelSetAttributes(channel, static_cast<int>(pitch * info.freq), -1, -101);
}

void EngineSound::Voice_Pause(EngineChannel channel) {
    if (sound != nullptr) {
        sound->BASS_ChannelPause(channel);
    }
}

void EngineSound::Voice_Resume(EngineChannel channel) {
    if (sound != nullptr) {
        sound->BASS_ChannelPlay(channel, FALSE);
    }
}

void EngineSound::Voice_Stop(EngineChannel channel) {
    if (sound != nullptr) {
        sound->BASS_ChannelStop(channel);
    }
}

void EngineSound::Voice_PauseAll() {
    if (sound != nullptr) {
        sound->BASS_Pause();
    }
}

void EngineSound::Voice_ResumeAll() {
    if (sound != nullptr) {
        sound->BASS_Start();
    }
}

void EngineSound::Voice_StopAll() {
    if (sound != nullptr) {
        sound->BASS_Stop();
        // Start follows Stop at once, so unlike Voice_PauseAll this leaves the output started.
        sound->BASS_Start();
    }
}

bool EngineSound::Voice_IsPlaying(EngineChannel channel) {
    return sound != nullptr && sound->BASS_ChannelIsActive(channel) == SoundActivePlaying;
}

float EngineSound::Voice_GetLength(EngineChannel channel) {
    if (sound == nullptr) {
        // Here -1.0 marks no library; the length in bytes is converted to seconds by the library.
        return -1.0f;
    }
    return sound->BASS_ChannelBytes2Seconds(channel, sound->BASS_ChannelGetLength(channel));
}

float EngineSound::Voice_GetPosition(EngineChannel channel) {
    if (sound == nullptr) {
        return -1.0f;
    }
    return sound->BASS_ChannelBytes2Seconds(channel, sound->BASS_ChannelGetPosition(channel));
}

void EngineSound::Voice_SetPosition(EngineChannel channel, float seconds) {
    if (sound != nullptr) {
        sound->BASS_ChannelSetPosition(channel, sound->BASS_ChannelSeconds2Bytes(channel, seconds));
    }
}

void EngineSound::Voice_SlideTo(EngineChannel channel, float time, int volume, int pan,
                                float pitch) {
    if (sound == nullptr) {
        return;
    }
    SoundChannelInfo info;
    ZeroMemory(&info, sizeof(info));
    sound->BASS_ChannelGetInfo(channel, &info);
    // A pitch of exactly -1 is passed on as -1 rather than scaled; otherwise 2.0 on a 44100 Hz
    // channel gives 88200.
    const int frequency = pitch == -1.0f ? -1 : static_cast<int>(pitch * info.freq);
    // The slide time comes in as seconds and goes out as milliseconds: 0.25 becomes 250.
    sound->BASS_ChannelSlideAttributes(channel, frequency, volume, pan,
                                       static_cast<DWORD>(time * 1000.0f));
}

bool EngineSound::Voice_IsSliding(EngineChannel channel) {
    return sound != nullptr && sound->BASS_ChannelIsSliding(channel) != 0;
}
