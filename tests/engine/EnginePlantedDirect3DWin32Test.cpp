// The engine in a program that has a stranger's "d3d8.dll" beside it (built
// into a folder of its own with PlantedDirect3DDX8.cpp): Direct3D must still
// come from the system folder.
#include "tests/support/EngineFixtureWin32.h"

#include <cctype>
#include <string>

namespace enginetest {
namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string folderOf(HMODULE module) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, sizeof(path));
    std::string folder = path;
    return lowerCase(folder.substr(0, folder.rfind('\\')));
}

using EnginePlantedDirect3DWin32 = EngineWin32Test;

TEST_F(EnginePlantedDirect3DWin32, DeviceComesFromTheSystemFolderNotTheProgramsOne) {
    char planted[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, planted, sizeof(planted));
    std::string beside = planted;
    beside = beside.substr(0, beside.rfind('\\') + 1) + "d3d8.dll";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(beside.c_str()))
        << "the stand-in is not beside the program";

    ASSERT_TRUE(initiate());
    EXPECT_EQ(0u, GetEnvironmentVariableA("PLANTED_D3D8_LOADED", nullptr, 0))
        << "the planted d3d8.dll was loaded";
    char system[MAX_PATH] = "";
    GetSystemDirectoryA(system, sizeof(system));
    EXPECT_EQ(lowerCase(system), folderOf(GetModuleHandleA("d3d8.dll")));
    EXPECT_EQ(lowerCase(system), folderOf(engine->power().libraryModule()));
}

} // namespace
} // namespace enginetest
