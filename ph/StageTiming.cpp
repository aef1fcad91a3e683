/*
 * Counts the time, calls and bytes of each playback stage. StageTotals keeps a stack of open
 * stages. Every enter or leave first charges the time since the last mark to the innermost open
 * stage, so the time of a nested stage is taken out of its outer one. In profiled builds, each
 * StageTimer opens a stage on one process-wide StageTotals and closes it when it goes out of
 * scope. When no stage is left open and at least a second has passed since the last report, the
 * timer rewrites the report file.
 */
#include "ph/StageTiming.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace ph {

const char* stageName(Stage stage) {
    static const char* const names[] = {"demux+decode",
                                        "planes to frame words",
                                        "conversion into texture",
                                        "lock/unlock",
                                        "scene step",
                                        "drawing",
                                        "present"};
    const int i = static_cast<int>(stage);
    // Values out of range, Count among them, give "?".
    return i >= 0 && i < static_cast<int>(Stage::Count) ? names[i] : "?";
}

void StageTotals::charge(int64_t now) {
    if (depth > 0) {
        // Example: Draw entered at 100 and Present entered at 130; Present left at 150 and Draw
        // left at 160. Draw gets 30 + 10 and Present gets 20.
        totals[index(open[depth - 1])].nanoseconds += now - mark;
    }
    mark = now;
}

void StageTotals::enter(Stage stage, int64_t now) {
    charge(now);
    if (depth < depthLimit) {
        open[depth] = stage;
    }
    // Depth keeps counting past depthLimit so that enter and leave calls stay paired, but a stage
    // that deep is not recorded in open.
    ++depth;
}

void StageTotals::leave(int64_t now) {
    // A leave with no open stage is ignored.
    if (depth == 0) {
        return;
    }
    charge(now);
    --depth;
    if (depth < depthLimit) {
        // A call is counted when its stage closes, so a stage that is still open has its time
        // counted but not its call.
        ++totals[index(open[depth])].calls;
    }
}

void StageTotals::addBytes(Stage stage, uint64_t count) {
    totals[index(stage)].bytes += count;
}

std::string StageTotals::report() const {
    std::string text;
    char line[160];
    for (int i = 0; i < static_cast<int>(Stage::Count); ++i) {
        std::snprintf(line, sizeof line, "%s\t%lld\t%llu\t%llu\n", stageName(Stage(i)),
                      static_cast<long long>(totals[i].nanoseconds),
                      static_cast<unsigned long long>(totals[i].calls),
                      static_cast<unsigned long long>(totals[i].bytes));
        text += line;
    }
    return text;
}

#if defined(RS_STAGE_TIMING)

namespace {

StageTotals processTotals;
int64_t lastReport = 0;
constexpr int64_t reportInterval = 1000000000; // a second

int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Rewrites the whole file: the reader takes two snapshots and subtracts.
void writeReport(int64_t now) {
    // Set even when no report path is configured, so the environment is checked at most about once
    // a second.
    lastReport = now;
    const char* path = std::getenv("RS_STAGE_REPORT");
    if (path == nullptr || *path == '\0') {
        return;
    }
    // If the file cannot be opened, this report is skipped; the totals keep growing for the next
    // one.
    if (FILE* file = std::fopen(path, "wb")) {
        const std::string text = processTotals.report();
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

} // namespace

StageTimer::StageTimer(Stage stage) {
    processTotals.enter(stage, nowNanoseconds());
}

StageTimer::~StageTimer() {
    const int64_t now = nowNanoseconds();
    processTotals.leave(now);
    // Reports only between outermost stages, so every stage's time in the file is complete.
    if (processTotals.idle() && now - lastReport >= reportInterval) {
        writeReport(now);
    }
}

void addStageBytes(Stage stage, uint64_t bytes) {
    processTotals.addBytes(stage, bytes);
}

#endif

} // namespace ph
