#pragma once
// Collects the error lines the program log writes while in scope, laid out
// as in the log file. Starts the log, into no file, when nobody has yet.
// Used by the movie checker to quote the screensaver's log.

#include <memory>
#include <string>
#include <vector>

namespace reelcheck {

class ProgramLogLines {
public:
    ProgramLogLines();
    ~ProgramLogLines();
    ProgramLogLines(const ProgramLogLines&) = delete;
    ProgramLogLines& operator=(const ProgramLogLines&) = delete;

    // Each line without its line end, in the order written.
    const std::vector<std::string>& lines() const { return *captured; }

private:
    struct Sink;
    std::shared_ptr<std::vector<std::string>> captured;
    std::string appenderName;
};

} // namespace reelcheck
