#pragma once
// One engine reference for the span of a scope: acquired on construction,
// given back on destruction. Code above the engine takes the engine this way
// around each use, so that the engine shuts down at its owner's last release
// and not whenever some long-lived object lets go.

#include "engine/Engine.h"

class EngineReference {
public:
    EngineReference() : engine(AcquireEngine()) {}
    EngineReference(const EngineReference&) = delete;
    EngineReference& operator=(const EngineReference&) = delete;
    ~EngineReference() {
        if (engine != nullptr) {
            engine->System_Release();
        }
    }

    // Null only where no engine can be had (a native test without one).
    Engine* get() const { return engine; }
    Engine* operator->() const { return engine; }
    Engine& operator*() const { return *engine; }

private:
    Engine* engine;
};
