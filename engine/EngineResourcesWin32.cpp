/*
 * Serves the engine's files, searches and settings through a handful of fixed buffers. Names go
 * through resolvePath, which writes into one shared buffer that each caller uses before the next
 * call. loadFile looks through the pack list first, newest pack first, matching names in packName
 * form, and falls back to the disk; either way the block comes from the C heap and goes back
 * through freeFile. The two find operations share one search handle and record. The settings read
 * and write the ini file only once one has been set.
 */
#include "engine/EngineResourcesWin32.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/EngineLog.h"
#include "ph/ZipArchive.h"

namespace {

// The pack entry under the archive's cursor, in a block of its own from the C
// heap (freeFile gives it back).
bool readWholeEntry(unzFile archive, const char* password, void** block, uint32_t* size) {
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

EngineResources::EngineResources(EngineLog& log) : log(log) {
    ZeroMemory(&searchRecord, sizeof(searchRecord));
    char executable[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, executable, sizeof(executable));
    executable[sizeof(executable) - 1] = '\0';
    char* lastSlash = strrchr(executable, '\\');
    if (lastSlash != nullptr) {
        lastSlash[1] = '\0';
    }
    enginepaths::copyBounded(directory, sizeof(directory), executable);
}

void EngineResources::setAppDirectory(const char* path) {
    enginepaths::copyBounded(directory, sizeof(directory), path);
}

void EngineResources::setIniFile(const char* path) {
    enginepaths::copyBounded(ini, sizeof(ini), path != nullptr ? path : "");
}

void* EngineResources::loadFile(const char* name, uint32_t* size) {
    uint32_t ignoredSize;
    if (size == nullptr) {
        size = &ignoredSize;
    }
    if (name == nullptr) {
        log.fail("Can't load resource: no name");
        return nullptr;
    }
    char message[enginepaths::maxPath + 32];
    snprintf(message, sizeof(message), "Can't load resource: %s", name);

    // Absolute names skip the packs and go straight to the disk.
    if (!enginepaths::isAbsolute(name)) {
        char wanted[enginepaths::maxPath];
        // Both the wanted name and every entry name go through packName, so they compare in one
        // form; a name too long for it skips the packs.
        if (enginepaths::packName(name, wanted, sizeof(wanted))) {
            // addArchive puts new packs at the head, so when two packs hold the same entry, the
            // one added last wins.
            for (EnginePack* pack = packs; pack != nullptr; pack = pack->next) {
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
                    // The archive is closed whether or not the read worked, so no open pack
                    // outlives this call.
                    const bool loaded = readWholeEntry(archive, pack->password, &block, size);
                    unzClose(archive);
                    if (!loaded) {
                        log.fail(message);
                        return nullptr;
                    }
                    return block;
                }
                unzClose(archive);
            }
        }
    }

    // An empty result means the name did not fit, which counts as a missing file.
    const char* path = resolvePath(name);
    HANDLE file = path[0] == '\0' ? INVALID_HANDLE_VALUE
                                  : CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        log.fail(message);
        return nullptr;
    }
    const DWORD length = GetFileSize(file, nullptr);
    char* data = length == INVALID_FILE_SIZE ? nullptr : static_cast<char*>(malloc(length + 1));
    DWORD read = 0;
    const bool ok =
        data != nullptr && ReadFile(file, data, length, &read, nullptr) && read == length;
    CloseHandle(file);
    if (!ok) {
        free(data);
        log.fail(message);
        return nullptr;
    }
    *size = length;
    return data;
}

void EngineResources::freeFile(void* block) {
    free(block);
}

bool EngineResources::addArchive(const char* name, const char* password) {
    char path[enginepaths::maxPath];
    // The path is kept in packName form so that loadFile, removeArchive and the duplicate check
    // all compare alike; a path that is too long or empty refuses the pack.
    if (!enginepaths::packName(resolvePath(name), path, sizeof(path)) || path[0] == '\0') {
        return false;
    }
    // minizip takes the password as a C string; a cut one could never match.
    if (password != nullptr && strlen(password) >= sizeof(EnginePack::password)) {
        return false;
    }
    // Adding a pack already listed returns false and keeps the first one with its password.
    for (EnginePack* pack = packs; pack != nullptr; pack = pack->next) {
        if (strcmp(pack->path, path) == 0) {
            return false;
        }
    }
    // Opened only to prove it is a readable zip, then closed; loadFile reopens it for each lookup.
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

void EngineResources::removeArchive(const char* name) {
    char path[enginepaths::maxPath];
    if (!enginepaths::packName(resolvePath(name), path, sizeof(path))) {
        return;
    }
    // Walking the address of each link lets the head and inner nodes unlink the same way; an
    // unlisted name does nothing.
    for (EnginePack** link = &packs; *link != nullptr; link = &(*link)->next) {
        if (strcmp((*link)->path, path) == 0) {
            EnginePack* removed = *link;
            *link = removed->next;
            delete removed;
            return;
        }
    }
}

void EngineResources::removeAllArchives() {
    while (packs != nullptr) {
        EnginePack* next = packs->next;
        delete packs;
        packs = next;
    }
}

const char* EngineResources::resolvePath(const char* name) {
    // The result is overwritten by the next call, so addArchive and removeArchive hand it to
    // packName at once.
    enginepaths::resolve(directory, name, pathResult, sizeof(pathResult));
    return pathResult;
}

namespace {

bool isDotFolder(const char* name) {
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

} // namespace

// One search serves both operations; `wantFolders` picks what a match must be.
const char* EngineResources::findNext(const char* mask, bool wantFolders) {
    if (mask != nullptr) {
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
        }
        const char* pattern = resolvePath(mask);
        search = pattern[0] == '\0' ? INVALID_HANDLE_VALUE : FindFirstFileA(pattern, &searchRecord);
        if (search == INVALID_HANDLE_VALUE) {
            return nullptr;
        }
    } else {
        // Going on without a started search, or after it ended, answers null.
        if (search == INVALID_HANDLE_VALUE) {
            return nullptr;
        }
        if (!FindNextFileA(search, &searchRecord)) {
            FindClose(search);
            search = INVALID_HANDLE_VALUE;
            return nullptr;
        }
    }
    // Skips entries of the wrong kind and the . and .. folders: findFolders on a folder listing .,
    // .., a.txt and maps returns maps.
    for (;;) {
        const bool folder = (searchRecord.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder == wantFolders && !(folder && isDotFolder(searchRecord.cFileName))) {
            // Points into the search record, so the next step of the search replaces it.
            return searchRecord.cFileName;
        }
        if (!FindNextFileA(search, &searchRecord)) {
            // Resetting the handle makes later null-mask calls answer null instead of stepping a
            // closed search.
            FindClose(search);
            search = INVALID_HANDLE_VALUE;
            return nullptr;
        }
    }
}

const char* EngineResources::findFiles(const char* mask) {
    return findNext(mask, false);
}

const char* EngineResources::findFolders(const char* mask) {
    return findNext(mask, true);
}

namespace {

// The stored text of a key; false without an ini file or when it is empty.
bool readIniText(const char* iniFile, const char* section, const char* key, char (&text)[256]) {
    if (iniFile[0] == '\0') {
        return false;
    }
    GetPrivateProfileStringA(section, key, "", text, sizeof(text), iniFile);
    // A key stored as an empty value reads like a missing one, so the caller gets its fallback.
    return text[0] != '\0';
}

} // namespace

void EngineResources::writeInt(const char* section, const char* key, int value) {
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    writeString(section, key, text);
}

int EngineResources::readInt(const char* section, const char* key, int fallback) {
    char text[256];
    // atoi reads a leading number and stops: a stored 12abc gives 12, while abc gives 0, not the
    // fallback.
    return readIniText(ini, section, key, text) ? atoi(text) : fallback;
}

void EngineResources::writeFloat(const char* section, const char* key, float value) {
    char text[64];
    // %f writes six decimals, so 0.5 is stored as 0.500000.
    snprintf(text, sizeof(text), "%f", value);
    writeString(section, key, text);
}

float EngineResources::readFloat(const char* section, const char* key, float fallback) {
    char text[256];
    return readIniText(ini, section, key, text) ? static_cast<float>(atof(text)) : fallback;
}

void EngineResources::writeString(const char* section, const char* key, const char* value) {
    if (ini[0] != '\0') {
        WritePrivateProfileStringA(section, key, value, ini);
    }
}

const char* EngineResources::readString(const char* section, const char* key,
                                        const char* fallback) {
    if (ini[0] != '\0') {
        // The fallback passes as the default, so a missing key copies it into the shared buffer
        // too; the result stays valid only until the next call.
        GetPrivateProfileStringA(section, key, fallback, iniString, sizeof(iniString), ini);
    } else {
        enginepaths::copyBounded(iniString, sizeof(iniString), fallback != nullptr ? fallback : "");
    }
    return iniString;
}

void EngineResources::closeSearch() {
    // Needed when a caller stops before a find returns null; otherwise the handle stays open.
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        search = INVALID_HANDLE_VALUE;
    }
}
