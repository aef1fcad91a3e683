#pragma once
// Resources of a built program read back as the shell and the loader find
// them; used by the launcher's and the screensaver's resource tests.

#include <windows.h>

#include <string>

namespace testsupport {

// The bytes of a resource of `module`, empty when it is missing.
std::string resourceBytes(HMODULE module, const char* name, const char* type);

// Checks (gtest) that the icon group `groupName` holds one 32-bit image of
// 256 x 256 that Windows can draw.
void expectOne256PixelIcon(HMODULE module, const char* groupName);

} // namespace testsupport
