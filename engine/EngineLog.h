#pragma once
// The engine's log file and its last error. The file is named by the state
// table (which resolves it against the application directory); here it is
// emptied once, then every line is appended and the file closed again, so a
// crash loses nothing already written.

#include <cstdarg>

#include "engine/EnginePaths.h"

class EngineLog final {
public:
    // Logs to `path` from now on, emptying the file first. Logging is off
    // when the path is empty or the file cannot be created.
    void open(const char* path);
    void close() { file[0] = '\0'; }
    // The file logged to; null while logging is off.
    const char* path() const { return file[0] != '\0' ? file : nullptr; }

    // A line (printf-like); nothing while logging is off.
    void write(const char* format, ...);
    void writeV(const char* format, va_list arguments);

    // Keeps `text` (as much as fits) as the last error and logs it whole.
    void fail(const char* text);
    const char* lastError() const { return error; }

private:
    char error[256] = "";
    char file[enginepaths::maxPath] = "";
};
