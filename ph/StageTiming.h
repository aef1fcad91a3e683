#pragma once
// Where a played frame's time goes: exclusive per-stage timers for the
// benchmark's profiled build (RS_STAGE_TIMING). In every other build the
// timers are empty and compile away; the clip, the texture upload, the
// application and the engine mark their stages with them.

#include <cstdint>
#include <string>

namespace ph {

enum class Stage : int {
    Decode,     // Ogg demultiplexing and Theora decoding
    Pack,       // decoder planes into the clip's frame words
    Convert,    // frame words to colours in the locked texture
    LockUnlock, // the texture's lock and unlock
    SceneStep,  // the scene update, the stages above aside
    Draw,       // drawing the scene, the present aside
    Present,
    Count
};

const char* stageName(Stage stage);

// Time and bytes per stage. A stage entered inside another one takes the
// time until it is left; the outer stage gets only its own share.
class StageTotals {
public:
    void enter(Stage stage, int64_t nowNanoseconds);
    void leave(int64_t nowNanoseconds);
    void addBytes(Stage stage, uint64_t bytes);
    // No stage is open: time passing now is nobody's.
    bool idle() const { return depth == 0; }

    int64_t nanoseconds(Stage stage) const { return totals[index(stage)].nanoseconds; }
    uint64_t calls(Stage stage) const { return totals[index(stage)].calls; }
    uint64_t bytes(Stage stage) const { return totals[index(stage)].bytes; }
    // One line per stage: "<name>\t<nanoseconds>\t<calls>\t<bytes>".
    std::string report() const;

private:
    static constexpr int depthLimit = 16;
    static int index(Stage stage) { return static_cast<int>(stage); }
    void charge(int64_t now);

    struct Total {
        int64_t nanoseconds = 0;
        uint64_t calls = 0;
        uint64_t bytes = 0;
    };
    Total totals[static_cast<int>(Stage::Count)];
    Stage open[depthLimit] = {};
    int depth = 0;
    int64_t mark = 0;
};

#if defined(RS_STAGE_TIMING)

// Times its scope as `stage` in the process's totals, which are written
// about once a second to the file RS_STAGE_REPORT names.
class StageTimer {
public:
    explicit StageTimer(Stage stage);
    ~StageTimer();
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;
};
void addStageBytes(Stage stage, uint64_t bytes);

#else

class StageTimer {
public:
    explicit StageTimer(Stage) {}
};
inline void addStageBytes(Stage, uint64_t) {}

#endif

} // namespace ph
