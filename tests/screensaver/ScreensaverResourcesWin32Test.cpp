// Under Wine: the resources of the built reelsaver.scr (its name for Screen
// Saver Settings, its icon, its manifest), read back through the resource API
// as the shell and the loader find them.
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string builtProgram() {
    // The build puts the program two folders up, in screensaver/.
    return testsupport::programFolder() + "..\\..\\screensaver\\reelsaver.scr";
}

std::string resourceOf(HMODULE module, const char* name, const char* type) {
    HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr) {
        return "";
    }
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(bytes, SizeofResource(module, found));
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

#pragma pack(push, 2)
// The start of an RT_GROUP_ICON resource and its first entry.
struct IconGroup {
    WORD reserved;
    WORD type; // 1 for icons
    WORD count;
    BYTE width; // 0 means 256
    BYTE height;
    BYTE colourCount;
    BYTE entryReserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id; // of the RT_ICON resource holding the image
};
#pragma pack(pop)

TEST_F(ScreensaverAsData, IconIsOne256PixelImageTheShellCanDraw) {
    const std::string group = resourceOf(module, "MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(IconGroup));
    const auto* icon = reinterpret_cast<const IconGroup*>(group.data());
    EXPECT_EQ(icon->type, 1);
    ASSERT_EQ(icon->count, 1);
    EXPECT_EQ(icon->width, 0) << "0 stands for 256";
    EXPECT_EQ(icon->bitCount, 32);

    std::string image = resourceOf(module, MAKEINTRESOURCEA(icon->id), RT_ICON);
    ASSERT_EQ(image.size(), icon->bytesInResource);
    HICON drawn = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(&image[0]), DWORD(image.size()),
                                           TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(drawn, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(drawn, &info));
    BITMAP colour = {};
    ASSERT_TRUE(GetObjectA(info.hbmColor, sizeof colour, &colour));
    EXPECT_EQ(colour.bmWidth, 256);
    EXPECT_EQ(colour.bmHeight, 256);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(drawn);
}

TEST(ScreensaverResourcesWin32, ManifestDeclaresPerMonitorDpiAwareness) {
    HMODULE module = LoadLibraryExA(builtProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << builtProgram();
    const std::string manifest = resourceOf(module, MAKEINTRESOURCEA(1), RT_MANIFEST);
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
