// Files, packs, ini settings and random numbers of the engine.
#include "engine/EngineImplWin32.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/EngineRandom.h"
#include "ph/ZipArchive.h"

namespace {

// The pack entry under the archive's cursor, in a block of its own from the C
// heap (Data_FreeFile gives it back).
bool readWholeEntry(unzFile archive, const char* password, void** block, uint32_t* size) {
    // The caller gets the block and size only on success; on failure *size keeps its previous
    // value.
    uint32_t length = 0;
    char* data = ph::readCurrentEntry(archive, password, length);
    if (data == nullptr) {
        return false;
    }
    *block = data;
    *size = length;
    return true;
}

} // namespace

// Unless the name is absolute, registered packs are searched first and the first matching entry
// wins; otherwise the file is read from disk through Data_ResolvePath. Every failure goes through
// fail and returns null, and blocks are released with Data_FreeFile.
void* EngineImpl::Data_LoadFile(const char* name, uint32_t* size) {
    uint32_t ignoredSize;
    // Callers may pass a null size when they do not need it.
    if (size == nullptr) {
        size = &ignoredSize;
    }
    if (name == nullptr) {
        fail("Can't load resource: no name");
        return nullptr;
    }
    char message[enginepaths::maxPath + 32];
    // Built once so every failure path reports the same text; snprintf cuts long names to the
    // buffer.
    snprintf(message, sizeof(message), "Can't load resource: %s", name);

    if (!enginepaths::isAbsolute(name)) {
        char wanted[enginepaths::maxPath];
        // The wanted name and each entry name go through the same packName call, so the strcmp
        // below compares them in the same form.
        if (enginepaths::packName(name, wanted, sizeof(wanted))) {
            // Packs are added at the head, so the most recently added one is searched first.
            for (EnginePack* pack = packs; pack != nullptr; pack = pack->next) {
                // Each lookup reopens the archive; one that cannot be opened now is skipped
                // instead of failing the load.
                unzFile archive = unzOpen(pack->path);
                if (archive == nullptr) {
                    continue;
                }
                for (int status = unzGoToFirstFile(archive); status == UNZ_OK;
                     status = unzGoToNextFile(archive)) {
                    char entryName[enginepaths::maxPath];
                    unz_file_info info;
                    // Names that do not fit cannot be the wanted one: skip them.
                    if (unzGetCurrentFileInfo(archive, &info, entryName, sizeof(entryName), nullptr,
                                              0, nullptr, 0) != UNZ_OK ||
                        info.size_filename >= sizeof(entryName)) {
                        continue;
                    }
                    char entryKey[enginepaths::maxPath];
                    enginepaths::packName(entryName, entryKey, sizeof(entryKey));
                    if (strcmp(entryKey, wanted) != 0) {
                        continue;
                    }
                    void* block = nullptr;
                    // The archive is closed before the result is checked so both outcomes release
                    // it; a matching entry that fails to read ends the load with failure, and
                    // later packs and the disk are not tried.
                    const bool loaded = readWholeEntry(archive, pack->password, &block, size);
                    unzClose(archive);
                    if (!loaded) {
                        fail(message);
                        return nullptr;
                    }
                    return block;
                }
                unzClose(archive);
            }
        }
    }

    // Reached for absolute names, names packName rejects, and names found in no pack.
    const char* path = Data_ResolvePath(name);
    // An empty resolved path is treated as a file that cannot be opened.
    HANDLE file = path[0] == '\0' ? INVALID_HANDLE_VALUE
                                  : CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fail(message);
        return nullptr;
    }
    const DWORD length = GetFileSize(file, nullptr);
    // Disk blocks come from malloc too, so Data_FreeFile can release both kinds with free.
    char* data = length == INVALID_FILE_SIZE ? nullptr : static_cast<char*>(malloc(length + 1));
    DWORD read = 0;
    // A short read counts as failure, and the block is freed before reporting.
    const bool ok =
        data != nullptr && ReadFile(file, data, length, &read, nullptr) && read == length;
    CloseHandle(file);
    if (!ok) {
        free(data);
        fail(message);
        return nullptr;
    }
    *size = length;
    return data;
}

void EngineImpl::Data_FreeFile(void* block) {
    free(block);
}

// Adds a pack at the head of the list after checking the name, the password length, duplicates and
// that minizip can open it; any failed check returns false with the list unchanged. Only path and
// password are kept; the archive is reopened on each load.
bool EngineImpl::Data_AddArchive(const char* name, const char* password) {
    char path[enginepaths::maxPath];
    // The stored path is the packName form of the resolved name, so Data_RemoveArchive must
    // normalise the same way to find it.
    if (!enginepaths::packName(Data_ResolvePath(name), path, sizeof(path)) || path[0] == '\0') {
        return false;
    }
    // minizip takes the password as a C string; a cut one could never match.
    if (password != nullptr && strlen(password) >= sizeof(EnginePack::password)) {
        return false;
    }
    for (EnginePack* pack = packs; pack != nullptr; pack = pack->next) {
        // The same path cannot be registered twice.
        if (strcmp(pack->path, path) == 0) {
            return false;
        }
    }
    // Opened only to prove it is a readable zip.
    unzFile archive = unzOpen(path);
    if (archive == nullptr) {
        return false;
    }
    unzClose(archive);
    EnginePack* pack = new EnginePack();
    strcpy(pack->path, path);
    strcpy(pack->password, password != nullptr ? password : "");
    pack->next = packs;
    packs = pack;
    return true;
}

// Unlinks and frees the first pack whose stored path matches the normalised name; unknown names
// are ignored.
void EngineImpl::Data_RemoveArchive(const char* name) {
    char path[enginepaths::maxPath];
    if (!enginepaths::packName(Data_ResolvePath(name), path, sizeof(path))) {
        return;
    }
    // Walking the link pointers lets the head and inner packs be unlinked the same way.
    for (EnginePack** link = &packs; *link != nullptr; link = &(*link)->next) {
        if (strcmp((*link)->path, path) == 0) {
            EnginePack* removed = *link;
            *link = removed->next;
            delete removed;
            return;
        }
    }
}

void EngineImpl::Data_RemoveAllArchives() {
    while (packs != nullptr) {
        EnginePack* next = packs->next;
        delete packs;
        packs = next;
    }
}

// Returns one shared buffer that each call overwrites, so a caller needing two resolved paths must
// copy the first.
const char* EngineImpl::Data_ResolvePath(const char* name) {
    enginepaths::resolve(appDirectory, name, pathResult, sizeof(pathResult));
    return pathResult;
}

namespace {

bool isDotFolder(const char* name) {
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

} // namespace

// One search serves both operations; `wantFolders` picks what a match must be.
static const char* findNext(EngineImpl& engine, const char* mask, bool wantFolders) {
    // A non-null mask starts a new search and closes any open one; null continues it. The handle
    // and record live on the engine, so file and folder searches share one search and starting
    // either ends the other.
    if (mask != nullptr) {
        if (engine.search != INVALID_HANDLE_VALUE) {
            FindClose(engine.search);
        }
        const char* pattern = engine.Data_ResolvePath(mask);
        engine.search = pattern[0] == '\0' ? INVALID_HANDLE_VALUE
                                           : FindFirstFileA(pattern, &engine.searchRecord);
        if (engine.search == INVALID_HANDLE_VALUE) {
            return nullptr;
        }
    } else {
        if (engine.search == INVALID_HANDLE_VALUE) {
            return nullptr;
        }
        if (!FindNextFileA(engine.search, &engine.searchRecord)) {
            FindClose(engine.search);
            engine.search = INVALID_HANDLE_VALUE;
            return nullptr;
        }
    }
    // Entries of the wrong kind and the "." and ".." folders are skipped; at the end the handle is
    // closed and reset so further null calls return null.
    for (;;) {
        const bool folder = (engine.searchRecord.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder == wantFolders && !(folder && isDotFolder(engine.searchRecord.cFileName))) {
            // The name points into the search record and is overwritten by the next call.
            return engine.searchRecord.cFileName;
        }
        if (!FindNextFileA(engine.search, &engine.searchRecord)) {
            FindClose(engine.search);
            engine.search = INVALID_HANDLE_VALUE;
            return nullptr;
        }
    }
}

// Data_FindFiles("*.png") returns the first match, then each Data_FindFiles(nullptr) the next,
// until null.
const char* EngineImpl::Data_FindFiles(const char* mask) {
    return findNext(*this, mask, false);
}

const char* EngineImpl::Data_FindFolders(const char* mask) {
    return findNext(*this, mask, true);
}

namespace {

// The stored text of a key; false without an ini file or when it is empty.
bool readIniText(const char* iniFile, const char* section, const char* key, char (&text)[256]) {
    if (iniFile[0] == '\0') {
        return false;
    }
    // The empty default makes a missing key and an empty value alike; values longer than 255
    // characters are cut.
    GetPrivateProfileStringA(section, key, "", text, sizeof(text), iniFile);
    return text[0] != '\0';
}

} // namespace

// Writes are dropped while no ini file is set.
void EngineImpl::Settings_WriteInt(const char* section, const char* key, int value) {
    if (iniFile[0] == '\0') {
        return;
    }
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    WritePrivateProfileStringA(section, key, text, iniFile);
}

int EngineImpl::Settings_ReadInt(const char* section, const char* key, int fallback) {
    char text[256];
    // atoi yields 0 for text that is not a number, so such a value reads as 0, not as the
    // fallback.
    return readIniText(iniFile, section, key, text) ? atoi(text) : fallback;
}

void EngineImpl::Settings_WriteFloat(const char* section, const char* key, float value) {
    if (iniFile[0] == '\0') {
        return;
    }
    char text[64];
    // %f writes six decimals: 0.5 is stored as 0.500000.
    snprintf(text, sizeof(text), "%f", value);
    WritePrivateProfileStringA(section, key, text, iniFile);
}

float EngineImpl::Settings_ReadFloat(const char* section, const char* key, float fallback) {
    char text[256];
    return readIniText(iniFile, section, key, text) ? static_cast<float>(atof(text)) : fallback;
}

void EngineImpl::Settings_WriteString(const char* section, const char* key, const char* value) {
    if (iniFile[0] != '\0') {
        WritePrivateProfileStringA(section, key, value, iniFile);
    }
}

// Unlike the numeric readers, a stored empty value comes back empty instead of as the fallback;
// the result sits in a shared buffer overwritten by the next call.
const char* EngineImpl::Settings_ReadString(const char* section, const char* key,
                                            const char* fallback) {
    if (iniFile[0] != '\0') {
        GetPrivateProfileStringA(section, key, fallback, iniString, sizeof(iniString), iniFile);
    } else {
        enginepaths::copyBounded(iniString, sizeof(iniString), fallback != nullptr ? fallback : "");
    }
    return iniString;
}

void EngineImpl::Rand_SetSeed(int seed) {
    // Zero means seed from the clock, so a fixed seed of 0 cannot be chosen; C rand and the engine
    // generator get the same value.
    const uint32_t state = seed != 0 ? static_cast<uint32_t>(seed) : clock.now();
    srand(state);
    enginerandom::setState(state);
}

int EngineImpl::Rand_Integer(int min, int max) {
    return enginerandom::integer(min, max);
}

float EngineImpl::Rand_Real(float min, float max) {
    return enginerandom::real(min, max);
}
