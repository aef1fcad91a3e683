/*
 * Turns slashes into Windows separators and finds the game's folder under the user's roaming
 * application data, creating it when needed.
 */
#include "tests/support/GameFoldersWin32.h"

#include <windows.h>

#include <shlobj.h>

namespace testsupport {

std::string windowsPath(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string gameDataFolder() {
    char appData[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                     appData);
    const std::string maker = std::string(appData) + "\\Torvane\\";
    // CreateDirectoryA makes only one level, so the parent is made first; its result is ignored,
    // as it fails when the folder already exists.
    CreateDirectoryA(maker.c_str(), nullptr);
    const std::string game = maker + "Brindlemoor_Quillhaven_Ozmir\\";
    CreateDirectoryA(game.c_str(), nullptr);
    return game;
}

} // namespace testsupport
