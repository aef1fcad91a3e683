/*
 * Captures the program log's error lines for as long as an instance lives. The constructor starts
 * logging into the null device when nobody has started it yet, then adds a Sink appender to the
 * root logger under a name unique to this instance; the destructor removes the appender by that
 * name. The Sink lays each error event out with the program's log layout, trims its line end and
 * appends it to a vector it shares with the instance, so lines() reads what the appender wrote.
 */
#include "reelcheck/ProgramLogLines.h"

#include "ph/Log.h"
#include "ph/LogAppenders.h"

#include <log4cplus/appender.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>
#include <log4cplus/spi/loggingevent.h>

#include <sstream>

namespace reelcheck {

namespace {

#if defined(_WIN32)
const char* const noFile = "NUL";
#else
const char* const noFile = "/dev/null";
#endif

} // namespace

struct ProgramLogLines::Sink : log4cplus::Appender {
    explicit Sink(std::shared_ptr<std::vector<std::string>> target)
        : lines(std::move(target)), lineLayout(ph::makeLogLayout()) {}
    ~Sink() override { destructorImpl(); }
    void close() override { closed = true; }
    void append(const log4cplus::spi::InternalLoggingEvent& event) override {
        // The screensaver's threshold lets error lines through only.
        if (event.getLogLevel() != log4cplus::ERROR_LOG_LEVEL) {
            return;
        }
        std::ostringstream text;
        lineLayout->formatAndAppend(text, event);
        std::string line = text.str();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        lines->push_back(line);
    }
    // Shared with the ProgramLogLines that made the sink, so the vector stays valid for whichever
    // of the two is released last.
    std::shared_ptr<std::vector<std::string>> lines;
    std::unique_ptr<log4cplus::Layout> lineLayout;
};

ProgramLogLines::ProgramLogLines() : captured(std::make_shared<std::vector<std::string>>()) {
    // Counts every instance made, so two captures alive at once never share an appender name and
    // the destructor's removeAppender takes off only its own sink.
    static int instances = 0;
    appenderName = "reelcheckLines" + std::to_string(++instances);
    if (!ph::isLoggingSetUp()) {
        ph::logFileName = noFile; // the checker reports; it keeps no log of its own
        ph::setUpLogging();
    }
    log4cplus::SharedAppenderPtr sink(new Sink(captured));
    sink->setName(appenderName);
    log4cplus::Logger::getRoot().addAppender(sink);
}

ProgramLogLines::~ProgramLogLines() {
    log4cplus::Logger::getRoot().removeAppender(appenderName);
}

} // namespace reelcheck
