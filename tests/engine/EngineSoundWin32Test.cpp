// The sound binding under Wine against the recording stand-in "bass.dll":
// start-up with its version check and silent mode, the global volumes, and
// the calls and arguments behind every sound operation.
#include "tests/support/EngineFixtureWin32.h"

#include "tests/engine/audio_standin/AudioStandInControl.h"
#include "tests/support/Files.h"

#include <cstdio>
#include <string>

namespace enginetest {
namespace {

// A wave file's first bytes: the stand-in takes it as a sample.
const std::string wave =
    std::string("RIFF") + std::string(4, '\x10') + "WAVEfmt " + std::string(48 - 16, '\0');

// Fixture for the sound tests: each test starts from a freshly loaded `standIn` whose call log is
// compared, text for text, with what the engine asked of the sound library.
class EngineSoundTest : public EngineWin32Test {
protected:
    // The base set-up creates the engine first; this one then loads the recording library and
    // resets it, so no earlier test's log or settings carry over into this one.
    void SetUp() override {
        EngineWin32Test::SetUp();
        // missing() names whatever could not be found, so a broken test setup reads plainly in the
        // failure instead of as a later log mismatch.
        ASSERT_TRUE(standIn.load()) << "missing: " << standIn.missing();
        standIn.reset();
    }

    // Starts the engine windowed at 22050 Hz with music volume 70; those two values reappear in
    // the expected BASS_Init and BASS_SetConfig(0x6, 70) lines.
    bool start() {
        engine->System_SetFlag(Windowed, true);
        engine->System_SetNumber(SampleRate, 22050);
        engine->System_SetNumber(MusicVolume, 70);
        const bool started = engine->System_Initiate();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; callers wrap the returned flag in ASSERT_TRUE.
        EXPECT_TRUE(started) << engine->System_GetLastError();
        return started;
    }

    // Formats the engine's window handle in hex so it can be spliced into the expected BASS_Init
    // line exactly as the log prints it.
    std::string window() const {
        // 32 bytes hold "0x", up to sixteen hex digits of a 64-bit handle and the terminator.
        char text[32];
        snprintf(text, sizeof(text), "0x%llx",
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(engineWindow())));
        return text;
    }

    // Records every call made into the loaded library; takeLog() returns the record so far and
    // clears it, which is why tests call it to drop lines they do not check.
    testsupport::AudioStandIn standIn;
};

using EngineSoundWin32 = EngineSoundTest;

// Handles are plain integers, so expected log lines are built by splicing their decimal text in.
std::string n(uint32_t value) {
    return std::to_string(value);
}

// With sound off, every load returns 0, every query returns -1 or false, and the log stays empty,
// which shows that no call reaches the library at all.
TEST_F(EngineSoundWin32, DisabledSoundLoadsNothingAndAnswersEmptyResults) {
    ASSERT_TRUE(initiate()); // sound off
    EXPECT_FALSE(engine->sound().loaded());
    EXPECT_EQ("", standIn.takeLog());
    EXPECT_EQ(0u, engine->Sample_Load(wave.data(), static_cast<uint32_t>(wave.size())));
    EXPECT_EQ(0u, engine->Stream_Open(wave.data(), static_cast<uint32_t>(wave.size())));
    EXPECT_EQ(0u, engine->Tracker_Load(wave.data(), static_cast<uint32_t>(wave.size())));
    EXPECT_EQ(0u, engine->Sample_Play(1));
    EXPECT_EQ(-1, engine->Tracker_GetAmplify(1));
    EXPECT_EQ(-1, engine->Tracker_GetOrderCount(1));
    EXPECT_EQ(-1, engine->Tracker_GetChannelVolume(1, 0));
    EXPECT_EQ(-1, engine->Tracker_GetInstrumentVolume(1, 0));
    // The position outputs start at 5; only the false result is checked here.
    int order = 5, row = 5;
    EXPECT_FALSE(engine->Tracker_GetPosition(1, &order, &row));
    EXPECT_FALSE(engine->Voice_IsPlaying(1));
    EXPECT_FALSE(engine->Voice_IsSliding(1));
    EXPECT_FLOAT_EQ(-1.0f, engine->Voice_GetLength(1));
    EXPECT_FLOAT_EQ(-1.0f, engine->Voice_GetPosition(1));
    engine->Voice_StopAll();
    EXPECT_EQ("", standIn.takeLog());
}

// Start-up checks the version before anything else, then initialises the default device with the
// window and sets the three global volumes; only music was set to 70, so the other two stay at
// 100.
TEST_F(EngineSoundWin32, StartUpInitialisesTheDeviceAndTheGlobalVolumes) {
    ASSERT_TRUE(start());
    EXPECT_EQ("BASS_GetVersion() = 0x2030000\n"
              "BASS_Init(-1, 22050, 0x0, " +
                  window() +
                  ", null) = 1\n"
                  "BASS_GetDeviceDescription(1) = \"Stand-in output\"\n"
                  "BASS_SetConfig(0x4, 100) = 100\n"
                  "BASS_SetConfig(0x6, 70) = 70\n"
                  "BASS_SetConfig(0x5, 100) = 100\n",
              standIn.takeLog());
    EXPECT_FALSE(engine->sound().silent());
    // Loaded: the sample rate is fixed, volumes apply at once.
    engine->System_SetNumber(SampleRate, 48000);
    EXPECT_EQ(22050, engine->System_GetNumber(SampleRate));
    // Changing one volume resends all three settings; only the 0x5 line changes, from 100 to 30.
    engine->System_SetNumber(StreamVolume, 30);
    EXPECT_EQ("BASS_SetConfig(0x4, 100) = 100\n"
              "BASS_SetConfig(0x6, 70) = 70\n"
              "BASS_SetConfig(0x5, 30) = 30\n",
              standIn.takeLog());

    // Turning sound off stops and unloads the library.
    engine->System_SetFlag(SoundEnabled, false);
    // Stop comes before Free, and the loaded() flag follows the SoundEnabled flag both ways.
    EXPECT_EQ("BASS_Stop() = 1\nBASS_Free() = 1\n", standIn.takeLog());
    EXPECT_FALSE(engine->sound().loaded());
    engine->System_SetFlag(SoundEnabled, true);
    EXPECT_TRUE(engine->sound().loaded());
    // Reloading writes the device description and rate to the engine log; these two lines are
    // looked for anywhere in it because the other lines vary.
    const std::vector<std::string> lines = logLines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Sound Device: Stand-in output"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Sample rate: 22050"));
}

TEST_F(EngineSoundWin32, WrongVersionIsRefused) {
    // 0x02040000 differs from the 0x2030000 the library reports in a normal start-up, so
    // initiation fails before BASS_Init is ever called.
    standIn.setVersion(0x02040000);
    engine->System_SetFlag(Windowed, true);
    EXPECT_FALSE(engine->System_Initiate());
    EXPECT_STREQ("Incorrect BASS.DLL version", engine->System_GetLastError());
    // A null window handle shows the failed start-up also took down the window it had already
    // made.
    EXPECT_EQ(nullptr, engine->System_GetWindow(WindowHandle)) << "start-up shut down again";
    EXPECT_EQ("BASS_GetVersion() = 0x2040000\n", standIn.takeLog());
}

TEST_F(EngineSoundWin32, WithoutAnOutputDeviceTheEngineRunsSilently) {
    // Only the first BASS_Init fails; the engine then retries with device 0 instead of -1, and
    // that retry succeeds.
    standIn.failNext("BASS_Init");
    ASSERT_TRUE(start());
    EXPECT_TRUE(engine->sound().silent());
    const std::string log = standIn.takeLog();
    EXPECT_NE(std::string::npos, log.find("BASS_Init(-1, 22050, 0x0, " + window() +
                                          ", null) = 0\n"
                                          "BASS_Init(0, 22050, 0x0, " +
                                          window() + ", null) = 1\n"));
    const std::vector<std::string> lines = logLines();
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(), "BASS Init failed, using no sound"));
    // In silent mode, loads return handle 1 without any library call, so callers still get a
    // non-zero handle.
    EXPECT_EQ(1u, engine->Sample_Load(wave.data(), static_cast<uint32_t>(wave.size())));
    EXPECT_EQ(1u, engine->Stream_Open(wave.data(), static_cast<uint32_t>(wave.size())));
    EXPECT_EQ("", standIn.takeLog());
}

TEST_F(EngineSoundWin32, SampleOperations) {
    ASSERT_TRUE(start());
    // Drops the start-up lines so the next comparison sees only the load.
    standIn.takeLog();
    const EngineSample sample =
        engine->Sample_Load(wave.data(), static_cast<uint32_t>(wave.size()));
    ASSERT_NE(0u, sample);
    // The wave buffer is 48 bytes: "RIFF", four 0x10 bytes, "WAVEfmt " and 32 zero bytes; the log
    // echoes only its first eight bytes.
    EXPECT_EQ("BASS_SampleLoad(1, \"RIFF\\x10\\x10\\x10\\x10\", 0, 48, 4, 0x10000) = " + n(sample) +
                  "\n",
              standIn.takeLog());

    const EngineChannel channel = engine->Sample_Play(sample);
    EXPECT_EQ("BASS_SampleGetChannel(" + n(sample) + ", 0) = " + n(channel) + "\n" +
                  "BASS_ChannelPlay(" + n(channel) + ", 1) = 1\n",
              standIn.takeLog());

    // Arguments are volume 50, pan -20 and pitch 0.5; the pitch scales the rate read through
    // BASS_SampleGetInfo, giving 22050, and the flags come back as the loaded 0x10000 with 0x4
    // added.
    const EngineChannel adjusted = engine->Sample_PlayAdjusted(sample, 50, -20, 0.5f, true);
    EXPECT_EQ("BASS_SampleGetInfo(" + n(sample) + ", out) = 1\n" + "BASS_SampleGetChannel(" +
                  n(sample) + ", 0) = " + n(adjusted) + "\n" + "BASS_ChannelSetAttributes(" +
                  n(adjusted) + ", 22050, 50, -20) = 1\n" + "BASS_ChannelSetFlags(" + n(adjusted) +
                  ", 0x10004) = 1\n" + "BASS_ChannelPlay(" + n(adjusted) + ", 1) = 1\n",
              standIn.takeLog());

    engine->Sample_Free(sample);
    EXPECT_EQ("BASS_SampleFree(" + n(sample) + ") = 1\n", standIn.takeLog());
}

TEST_F(EngineSoundWin32, CompressedDataIsDecodedIntoASample) {
    ASSERT_TRUE(start());
    // A size of 0 makes the first argument a file name inside the test folder rather than a buffer
    // in memory.
    testsupport::writeFile(folder.file("effect.ogg"), std::string(100, 'x'));
    standIn.takeLog();
    const EngineSample sample = engine->Sample_Load("effect.ogg", 0);
    ASSERT_NE(0u, sample);
    const std::string log = standIn.takeLog();
    // 400 decoded bytes of 16-bit stereo: halved once (not 8-bit), not for mono.
    EXPECT_NE(std::string::npos, log.find("BASS_SampleCreate(200, 44100, 2, 4, 0x210000)")) << log;
    EXPECT_NE(std::string::npos, log.find("BASS_SampleCreateDone() = " + n(sample))) << log;

    // When creation fails, the load returns 0 and the last error carries the library's reason
    // after a fixed prefix.
    standIn.failNext("BASS_SampleCreate");
    EXPECT_EQ(0u, engine->Sample_Load("effect.ogg", 0));
    EXPECT_STREQ("Can't create sound effect: Not enough memory", engine->System_GetLastError());
}

// The tracker cases run in order on one handle, so each relies on what came before: the position
// set first is read back by Play, and "free" must stay last.
TEST_F(EngineSoundWin32, TrackerOperations) {
    ASSERT_TRUE(start());
    standIn.takeLog();
    const EngineMusic music = engine->Tracker_Load(wave.data(), static_cast<uint32_t>(wave.size()));
    ASSERT_NE(0u, music);
    const std::string m = n(music);
    // The handle from the load is spliced as text into every expected line below.
    EXPECT_EQ("BASS_MusicLoad(1, data, 0, 0, 0x420200, 0) = " + m + "\n", standIn.takeLog());

    struct Case {
        const char* what;
        void (*act)(Engine*, EngineMusic);
        std::string calls;
    };
    // MAKELONG puts the order, 3, in the low word and the row, 10 with the 0x8000 bit, in the high
    // word. Play with continuing reads the current order position back and sets it again before
    // applying volume 60.
    const Case cases[] = {
        {"set position", [](Engine* e, EngineMusic h) { e->Tracker_SetPosition(h, 3, 10); },
         "BASS_ChannelSetPosition(" + m + ", " + n(MAKELONG(3, 10 | 0x8000)) + ") = 1\n"},
        {"play continuing order and row",
         [](Engine* e, EngineMusic h) { e->Tracker_Play(h, true, 60, -1, -1); },
         "BASS_MusicGetOrderPosition(" + m + ") = " + n(MAKELONG(3, 10)) + "\n" +
             "BASS_ChannelSetPosition(" + m + ", " + n(MAKELONG(3, 10 | 0x8000)) + ") = 1\n" +
             "BASS_ChannelGetInfo(" + m + ", out) = 1\n" + "BASS_ChannelSetAttributes(" + m +
             ", 44100, 60, 0) = 1\n" + "BASS_ChannelSetFlags(" + m + ", 0x420204) = 1\n" +
             "BASS_ChannelPlay(" + m + ", 0) = 1\n"},
        {"amplify", [](Engine* e, EngineMusic h) { e->Tracker_SetAmplify(h, 40); },
         "BASS_MusicSetAttribute(" + m + ", 0x0, 40) = 1\n"},
        {"instrument volume",
         [](Engine* e, EngineMusic h) { e->Tracker_SetInstrumentVolume(h, 3, 20); },
         "BASS_MusicSetAttribute(" + m + ", 0x203, 20) = 1\n"},
        {"channel volume", [](Engine* e, EngineMusic h) { e->Tracker_SetChannelVolume(h, 2, 30); },
         "BASS_MusicSetAttribute(" + m + ", 0x102, 30) = 1\n"},
        {"free", [](Engine* e, EngineMusic h) { e->Tracker_Free(h); },
         "BASS_MusicFree(" + m + ") = 1\n"},
    };
    for (const Case& c : cases) {
        // Before freeing, the getters must return what the earlier cases set: amplify 40,
        // instrument 3 at 20, channel 2 at 30, and order 3 row 10. The count 12 comes from the
        // recording library.
        if (std::string(c.what) == "free") {
            EXPECT_EQ(40, engine->Tracker_GetAmplify(music));
            EXPECT_EQ(20, engine->Tracker_GetInstrumentVolume(music, 3));
            EXPECT_EQ(30, engine->Tracker_GetChannelVolume(music, 2));
            EXPECT_EQ(12, engine->Tracker_GetOrderCount(music));
            int order = 0, row = 0;
            EXPECT_TRUE(engine->Tracker_GetPosition(music, &order, &row));
            EXPECT_EQ(3, order);
            EXPECT_EQ(10, row);
            // Discards the getter calls so the "free" case compares only its own BASS_MusicFree
            // line.
            standIn.takeLog();
        }
        c.act(engine, music);
        EXPECT_EQ(c.calls, standIn.takeLog()) << c.what;
    }
}

// Stream operations run in order on one open stream, from start through pause and resume to close.
TEST_F(EngineSoundWin32, StreamAndVoiceOperations) {
    ASSERT_TRUE(start());
    testsupport::writeFile(folder.file("music.ogg"), wave);
    standIn.takeLog();
    // Opening by file name reads the file into memory, so the log shows a memory stream of the 48
    // wave bytes.
    const EngineStream stream = engine->Stream_Open("music.ogg", 0);
    ASSERT_NE(0u, stream);
    const std::string s = n(stream);
    EXPECT_EQ("BASS_StreamCreateFile(1, \"RIFF\\x10\\x10\\x10\\x10\", 0, 48, 0x0) = " + s + "\n",
              standIn.takeLog());
    // The engine keeps the bytes it read for as long as the stream is open; the flag clears once
    // Stream_Close frees the stream.
    ASSERT_TRUE(engine->sound().keepsStreamData()) << "data read here lives with the stream";

    struct Case {
        const char* what;
        void (*act)(Engine*, EngineChannel);
        std::string calls;
    };
    // Only the attribute being changed carries a real value; the others go out as -1, and pan as
    // -101. Pitch 2.0 doubles the 44100 read through BASS_ChannelGetInfo to 88200, and the slide's
    // 1.5 seconds becomes 1500. Stopping everything is BASS_Stop followed at once by BASS_Start.
    const Case cases[] = {
        {"start", [](Engine* e, EngineChannel h) { e->Stream_Start(h, false, 80); },
         "BASS_ChannelGetInfo(" + s + ", out) = 1\nBASS_ChannelSetAttributes(" + s +
             ", 44100, 80, 0) = 1\nBASS_ChannelSetFlags(" + s + ", 0x0) = 1\nBASS_ChannelPlay(" +
             s + ", 1) = 1\n"},
        {"pan", [](Engine* e, EngineChannel h) { e->Voice_SetPan(h, -30); },
         "BASS_ChannelSetAttributes(" + s + ", -1, -1, -30) = 1\n"},
        {"volume", [](Engine* e, EngineChannel h) { e->Voice_SetVolume(h, 40); },
         "BASS_ChannelSetAttributes(" + s + ", -1, 40, -101) = 1\n"},
        {"pitch", [](Engine* e, EngineChannel h) { e->Voice_SetPitch(h, 2.0f); },
         "BASS_ChannelGetInfo(" + s + ", out) = 1\nBASS_ChannelSetAttributes(" + s +
             ", 88200, -1, -101) = 1\n"},
        {"slide", [](Engine* e, EngineChannel h) { e->Voice_SlideTo(h, 1.5f, 10, 20, -1.0f); },
         "BASS_ChannelGetInfo(" + s + ", out) = 1\nBASS_ChannelSlideAttributes(" + s +
             ", -1, 10, 20, 1500) = 1\n"},
        {"pause", [](Engine* e, EngineChannel h) { e->Voice_Pause(h); },
         "BASS_ChannelPause(" + s + ") = 1\n"},
        {"resume", [](Engine* e, EngineChannel h) { e->Voice_Resume(h); },
         "BASS_ChannelPlay(" + s + ", 0) = 1\n"},
        {"set position", [](Engine* e, EngineChannel h) { e->Voice_SetPosition(h, 0.0f); },
         "BASS_ChannelSeconds2Bytes(" + s + ", 0) = 0\nBASS_ChannelSetPosition(" + s +
             ", 0) = 1\n"},
        {"stop", [](Engine* e, EngineChannel h) { e->Voice_Stop(h); },
         "BASS_ChannelStop(" + s + ") = 1\n"},
        {"pause all", [](Engine* e, EngineChannel) { e->Voice_PauseAll(); }, "BASS_Pause() = 1\n"},
        {"resume all", [](Engine* e, EngineChannel) { e->Voice_ResumeAll(); },
         "BASS_Start() = 1\n"},
        {"stop all", [](Engine* e, EngineChannel) { e->Voice_StopAll(); },
         "BASS_Stop() = 1\nBASS_Start() = 1\n"},
        {"close", [](Engine* e, EngineChannel h) { e->Stream_Close(h); },
         "BASS_StreamFree(" + s + ") = 1\n"},
    };
    for (const Case& c : cases) {
        c.act(engine, stream);
        EXPECT_EQ(c.calls, standIn.takeLog()) << c.what;
    }
    // Closing the stream releases the data the engine read for it.
    EXPECT_FALSE(engine->sound().keepsStreamData());
}

// Queries go straight to the library: activity and sliding map to 1 and 0, and length and position
// are converted from bytes to seconds.
TEST_F(EngineSoundWin32, VoiceQueries) {
    ASSERT_TRUE(start());
    const EngineStream stream =
        engine->Stream_Open(wave.data(), static_cast<uint32_t>(wave.size()));
    ASSERT_NE(0u, stream);
    // The buffer here belongs to the caller, so the engine holds no copy of it.
    EXPECT_FALSE(engine->sound().keepsStreamData()) << "caller-owned memory is not kept";
    engine->Stream_Start(stream, true, 100);
    standIn.takeLog();
    const std::string s = n(stream);
    EXPECT_TRUE(engine->Voice_IsPlaying(stream));
    EXPECT_FALSE(engine->Voice_IsSliding(stream));
    // The expected length is the same ratio, 192 / 176400, that the log prints as 0.00108844 for
    // 192 bytes.
    EXPECT_FLOAT_EQ(192.0f / 176400.0f, engine->Voice_GetLength(stream));
    EXPECT_FLOAT_EQ(0.0f, engine->Voice_GetPosition(stream));
    EXPECT_EQ("BASS_ChannelIsActive(" + s + ") = 1\nBASS_ChannelIsSliding(" + s + ") = 0\n" +
                  "BASS_ChannelGetLength(" + s + ") = 192\nBASS_ChannelBytes2Seconds(" + s +
                  ", 192) = 0.00108844\n" + "BASS_ChannelGetPosition(" + s +
                  ") = 0\nBASS_ChannelBytes2Seconds(" + s + ", 0) = 0\n",
              standIn.takeLog());
}

} // namespace
} // namespace enginetest
