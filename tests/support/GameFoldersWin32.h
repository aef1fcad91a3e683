#pragma once
// Paths the screensaver's end-to-end tests share: Windows separators, and the
// game's folder under the user's application data where app.config lives.

#include <string>

namespace testsupport {

// `path` with every "/" turned into "\".
std::string windowsPath(std::string path);

// The game's data folder (ends with "\"), created when missing.
std::string gameDataFolder();

} // namespace testsupport
