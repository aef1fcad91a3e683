#pragma once
// Loads a library of Windows itself ("d3d8.dll", "kernel32.dll") from the
// system folder only, never from the program's folder or the search path, so
// that a file of that name planted beside the program is not run. The engine
// loads Direct3D 8 and the power probe's library through it.

#include <windows.h>

// Null, with the system's error, when the system folder has no such library.
HMODULE loadSystemLibrary(const char* name);
