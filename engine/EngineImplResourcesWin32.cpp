// Files, packs and ini settings (EngineResources) and random numbers of the engine.
#include "engine/EngineImplWin32.h"

#include <cstdlib>

#include "engine/EngineRandom.h"

// Loading, packs, path resolution, searches and ini access are forwarded unchanged to the
// resources component, which returns the results.
void* EngineImpl::Data_LoadFile(const char* name, uint32_t* size) {
    return resources.loadFile(name, size);
}

// Blocks from Data_LoadFile are released through the same component.
void EngineImpl::Data_FreeFile(void* block) {
    resources.freeFile(block);
}

bool EngineImpl::Data_AddArchive(const char* name, const char* password) {
    return resources.addArchive(name, password);
}

void EngineImpl::Data_RemoveArchive(const char* name) {
    resources.removeArchive(name);
}

void EngineImpl::Data_RemoveAllArchives() {
    resources.removeAllArchives();
}

// The returned pointer is whatever the component gives back.
const char* EngineImpl::Data_ResolvePath(const char* name) {
    return resources.resolvePath(name);
}

const char* EngineImpl::Data_FindFiles(const char* mask) {
    return resources.findFiles(mask);
}

const char* EngineImpl::Data_FindFolders(const char* mask) {
    return resources.findFolders(mask);
}

void EngineImpl::Settings_WriteInt(const char* section, const char* key, int value) {
    resources.writeInt(section, key, value);
}

int EngineImpl::Settings_ReadInt(const char* section, const char* key, int fallback) {
    return resources.readInt(section, key, fallback);
}

void EngineImpl::Settings_WriteFloat(const char* section, const char* key, float value) {
    resources.writeFloat(section, key, value);
}

float EngineImpl::Settings_ReadFloat(const char* section, const char* key, float fallback) {
    return resources.readFloat(section, key, fallback);
}

void EngineImpl::Settings_WriteString(const char* section, const char* key, const char* value) {
    resources.writeString(section, key, value);
}

const char* EngineImpl::Settings_ReadString(const char* section, const char* key,
                                            const char* fallback) {
    return resources.readString(section, key, fallback);
}

// Zero takes the clock; any other value seeds C rand and the engine generator identically, so
// reseeding with the same nonzero value repeats both sequences.
void EngineImpl::Rand_SetSeed(int seed) {
    const uint32_t state = seed != 0 ? static_cast<uint32_t>(seed) : clock.now();
    srand(state);
    enginerandom::setState(state);
}

// The bounds reach the engine generator as given; srand above affects only C rand.
int EngineImpl::Rand_Integer(int min, int max) {
    return enginerandom::integer(min, max);
}

float EngineImpl::Rand_Real(float min, float max) {
    return enginerandom::real(min, max);
}
