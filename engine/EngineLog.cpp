/*
 * Logs by path alone: open checks that the path fits, empties the file once and keeps only its
 * name, and every write reopens the file for appending, adds one line and closes it again.
 */
#include "engine/EngineLog.h"

#include <cstdio>

void EngineLog::open(const char* path) {
    // A cut path would name some other file: no log rather than that one.
    if (!enginepaths::copyBounded(file, sizeof(file), path != nullptr ? path : "") ||
        file[0] == '\0') {
        file[0] = '\0';
        return;
    }
    FILE* created = fopen(file, "w");
    if (created == nullptr) {
        file[0] = '\0';
        return;
    }
    fclose(created);
}

void EngineLog::write(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeV(format, arguments);
    va_end(arguments);
}

void EngineLog::writeV(const char* format, va_list arguments) {
    if (file[0] == '\0') {
        return;
    }
    // Failing to reopen drops the line silently, and logging stays on for later lines.
    FILE* out = fopen(file, "a");
    if (out == nullptr) {
        return;
    }
    vfprintf(out, format, arguments);
    fputs("\n", out);
    fclose(out);
}

void EngineLog::fail(const char* text) {
    enginepaths::copyBounded(error, sizeof(error), text);
    write("%s", text);
}
