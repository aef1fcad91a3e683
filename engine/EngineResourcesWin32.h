#pragma once
// The engine's files: names resolved against the application directory,
// packs (zip archives looked into before the folder), the one file search
// that the find operations step through, and the ini file of the settings.

#include <windows.h>

#include <cstdint>

#include "engine/EnginePaths.h"

class EngineLog;

struct EnginePack {
    char path[enginepaths::maxPath]; // resolved, upper case
    char password[64];               // empty: none
    EnginePack* next;
};

class EngineResources final {
public:
    // The application directory starts as the program's own folder.
    explicit EngineResources(EngineLog& log);
    EngineResources(const EngineResources&) = delete;
    EngineResources& operator=(const EngineResources&) = delete;

    void setAppDirectory(const char* path);
    const char* appDirectory() const { return directory[0] != '\0' ? directory : nullptr; }
    // A resolved path; null: no ini file, the settings read their fallbacks.
    void setIniFile(const char* path);
    const char* iniFile() const { return ini[0] != '\0' ? ini : nullptr; }

    // A block from the C heap that freeFile gives back; null (logged) when
    // neither a pack nor the disk has it.
    void* loadFile(const char* name, uint32_t* size);
    void freeFile(void* block);
    bool addArchive(const char* name, const char* password);
    void removeArchive(const char* name);
    void removeAllArchives();
    // Valid until the next call; empty when the result does not fit.
    const char* resolvePath(const char* name);
    // A mask starts a search, null goes on with it; null when nothing is left.
    const char* findFiles(const char* mask);
    const char* findFolders(const char* mask);
    // Ends a search left unfinished.
    void closeSearch();

    void writeInt(const char* section, const char* key, int value);
    int readInt(const char* section, const char* key, int fallback);
    void writeFloat(const char* section, const char* key, float value);
    float readFloat(const char* section, const char* key, float fallback);
    void writeString(const char* section, const char* key, const char* value);
    // Valid until the next call.
    const char* readString(const char* section, const char* key, const char* fallback);

private:
    const char* findNext(const char* mask, bool wantFolders);

    EngineLog& log;
    char directory[enginepaths::maxPath] = "";
    char pathResult[enginepaths::maxPath] = "";
    EnginePack* packs = nullptr;
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA searchRecord;
    char ini[enginepaths::maxPath] = "";
    char iniString[256] = "";
};
