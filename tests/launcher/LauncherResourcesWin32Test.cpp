// Under Wine: the resources of the built Brindlemoor.exe, read back through the
// Windows resource and version APIs as the shell and the loader see them.

#include "tests/launcher/LauncherFilesWin32.h"
#include "tests/support/ResourcesWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace launchertest;

namespace {

// The executable under test is expected in the test folder itself.
std::string launcherPath() {
    return testFolder() + "Brindlemoor.exe";
}

class BrindlemoorResourcesWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        // Loading as a data file maps the image for resource lookups without running its code or
        // resolving its imports.
        module = LoadLibraryExA(launcherPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << launcherPath();
    }
    // SetUp's ASSERT can end the test with module still null, so the handle is freed only when the
    // load worked.
    void TearDown() override {
        if (module) {
            FreeLibrary(module);
        }
    }

    std::string resource(const char* name, const char* type) {
        return testsupport::resourceBytes(module, name, type);
    }

    HMODULE module = nullptr;
};

TEST_F(BrindlemoorResourcesWin32, MainIconHoldsOne256PixelImage) {
    testsupport::expectOne256PixelIcon(module, "MAINICON");
}

TEST_F(BrindlemoorResourcesWin32, VersionBlockNamesTheProductInUsEnglish) {
    std::string path = launcherPath();
    // The size is asked for first so the buffer matches the version block; zero means the file has
    // no version resource.
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The translation table is pairs of WORDs, language then code page, so at least 4 bytes are
    // needed for the first pair.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0409); // U.S. English
    EXPECT_EQ(translation[1], 1252);

    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"FileDescription", "Brindle Moor"}, {"InternalName", "Brindle Moor"},
        {"ProductName", "Brindle Moor"},     {"FileVersion", "1.0.0.0"},
        {"ProductVersion", "1.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The block name is the language 0409 followed by the code page in hex, 04E4 = 1252,
        // matching the translation pair checked above.
        std::string query = std::string("\\StringFileInfo\\040904E4\\") + c.key;
        char* text = nullptr;
        ASSERT_TRUE(
            VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length));
        EXPECT_STREQ(text, c.value);
    }
}

// The whole element ("<...>") of the manifest that contains `marker`.
std::string elementWith(const std::string& manifest, const std::string& marker) {
    size_t at = manifest.find(marker);
    if (at == std::string::npos) {
        // An empty result makes the find() checks in the caller fail and print an empty element.
        return "";
    }
    // Search back from the marker for the opening '<' and forward for the closing '>', so the
    // attributes on either side of the marker are all kept.
    size_t begin = manifest.rfind('<', at);
    size_t end = manifest.find('>', at);
    return manifest.substr(begin, end - begin + 1);
}

TEST_F(BrindlemoorResourcesWin32, ManifestAsksForCommonControls6AndRunsAsInvoker) {
    // Resource ID 1 is the manifest the Windows loader reads for an executable.
    std::string manifest = resource(MAKEINTRESOURCEA(1), RT_MANIFEST);
    ASSERT_FALSE(manifest.empty());

    // The quotes in the marker make it match the name attribute's value rather than any other
    // mention of the text.
    std::string controls = elementWith(manifest, "\"Microsoft.Windows.Common-Controls\"");
    EXPECT_NE(controls.find("version=\"6.0.0.0\""), std::string::npos) << controls;
    EXPECT_NE(controls.find("type=\"win32\""), std::string::npos) << controls;

    std::string level = elementWith(manifest, "requestedExecutionLevel");
    EXPECT_NE(level.find("level=\"asInvoker\""), std::string::npos) << level;
    EXPECT_NE(level.find("uiAccess=\"false\""), std::string::npos) << level;
}

} // namespace
