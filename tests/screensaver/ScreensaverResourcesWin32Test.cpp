// Under Wine: the resources of the built reelsaver.scr (its name for Screen
// Saver Settings, its icon, its manifest), read back through the resource API
// as the shell and the loader find them.
#include "tests/support/Process.h"
#include "tests/support/ResourcesWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string builtProgram() {
    // The build puts the program two folders up, in screensaver/.
    return testsupport::programFolder() + "..\\..\\screensaver\\reelsaver.scr";
}

// The first element named `tag`: its start tag, and the text up to its end tag.
struct Element {
    std::string start;
    std::string text;
};

Element elementNamed(const std::string& xml, const std::string& tag) {
    const size_t begin = xml.find("<" + tag + " ");
    if (begin == std::string::npos) {
        return {};
    }
    const size_t startEnd = xml.find('>', begin);
    const size_t end = xml.find("</" + tag + ">", startEnd);
    if (startEnd == std::string::npos || end == std::string::npos) {
        return {};
    }
    return {xml.substr(begin, startEnd - begin + 1), xml.substr(startEnd + 1, end - startEnd - 1)};
}

// The program loaded as Screen Saver Settings loads it: as data.
class ScreensaverAsData : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExA(builtProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << builtProgram();
    }
    void TearDown() override {
        if (module) {
            FreeLibrary(module);
        }
    }
    HMODULE module = nullptr;
};

TEST_F(ScreensaverAsData, StringOneIsTheNameTheScreenSaverListShows) {
    char name[256] = {};
    ASSERT_GT(LoadStringA(module, 1, name, sizeof name), 0) << "no string 1";
    EXPECT_STREQ(name, "Brindle Moor");
}

TEST_F(ScreensaverAsData, IconIsOne256PixelImageTheShellCanDraw) {
    testsupport::expectOne256PixelIcon(module, "MAINICON");
}

TEST(ScreensaverResourcesWin32, ManifestDeclaresPerMonitorDpiAwareness) {
    HMODULE module = LoadLibraryExA(builtProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << builtProgram();
    const std::string manifest =
        testsupport::resourceBytes(module, MAKEINTRESOURCEA(1), RT_MANIFEST);
    FreeLibrary(module);
    ASSERT_FALSE(manifest.empty()) << "no manifest with id 1";

    // Windows reads these settings only under these exact namespaces.
    const Element settings = elementNamed(manifest, "application");
    EXPECT_EQ(settings.start, "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">");
    ASSERT_NE(settings.text.find("<windowsSettings>"), std::string::npos) << manifest;

    const Element awareness = elementNamed(settings.text, "dpiAwareness");
    EXPECT_EQ(awareness.start,
              "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">");
    EXPECT_EQ(awareness.text, "PerMonitorV2,PerMonitor");

    // For systems before the dpiAwareness setting.
    const Element fallback = elementNamed(settings.text, "dpiAware");
    EXPECT_EQ(fallback.start,
              "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">");
    EXPECT_EQ(fallback.text, "true/pm");
}

} // namespace
