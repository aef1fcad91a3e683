#pragma once
// Where the graphics components send failures and log lines: the engine's
// last error and its log file. The components need nothing else of the
// facade, so that is all they are given.

class GraphicsReport {
public:
    // Stores the last error and logs it.
    virtual void fail(const char* text) = 0;
    virtual void log(const char* format, ...) = 0;

protected:
    ~GraphicsReport() = default;
};
