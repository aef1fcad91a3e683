// Under Wine: the version block of every file that ships, read back from the
// built files with the version API, as Explorer's properties show it. All
// carry the build's one version (the VERSION file and the commit).
#include "tests/support/Process.h"

#include "Version.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One shipped file and the texts its version block must carry. The file path is relative to the
// build folder and uses Windows separators.
struct Shipped {
    const char* file; // from the build folder
    const char* description;
    const char* internalName;
    const char* originalName;
};

// Lets gtest name a parameter by its file name in failure messages.
std::ostream& operator<<(std::ostream& out, const Shipped& s) {
    return out << s.originalName;
}

const Shipped shipped[] = {
    {"screensaver\\reelsaver.scr", "Brindle Moor screensaver", "reelsaver", "reelsaver.scr"},
    {"launcher\\Brindlemoor.exe", "Brindle Moor", "Brindle Moor", "Brindlemoor.exe"},
    {"plugin\\Casemount.dll", "Brindle Moor window-events plug-in", "Casemount", "Casemount.dll"},
    {"reelcheck\\reelcheck.exe", "Brindle Moor movie checker", "reelcheck", "reelcheck.exe"},
};

// The version's four numbers packed as in VS_FIXEDFILEINFO.
void packedVersion(DWORD* high, DWORD* low) {
    unsigned parts[4] = {};
    ASSERT_EQ(
        std::sscanf(RS_VERSION_TEXT, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]), 4);
    *high = DWORD(parts[0] << 16 | parts[1]);
    *low = DWORD(parts[2] << 16 | parts[3]);
}

class VersionInfoWin32 : public ::testing::TestWithParam<Shipped> {
protected:
    void SetUp() override {
        // The tests live two folders below the build folder.
        path = testsupport::programFolder() + "..\\..\\" + GetParam().file;
        // A size of zero means the file has no version block. The asserts stop the test before any
        // query reads an empty buffer.
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
        ASSERT_GT(size, 0u) << path << " has no version block";
        block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    }
    std::string text(const char* key) {
        // The string table's key joins language 0409 and code page 04E4, which is hexadecimal for
        // 1252: the pair the translation test checks.
        const std::string query = std::string("\\StringFileInfo\\040904E4\\") + key;
        char* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value),
                            &length)) {
            // Returns a readable value instead of failing, so the comparison shows which key is
            // absent.
            return "(missing)";
        }
        // The value points into block and is copied into the returned string.
        return value;
    }
    std::string path;
    std::vector<char> block;
};

TEST_P(VersionInfoWin32, NumbersAreTheBuildsVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    DWORD high = 0;
    DWORD low = 0;
    packedVersion(&high, &low);
    // The file version and the product version must both equal the packed build version.
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
}

TEST_P(VersionInfoWin32, TextsNameTheFileTheProductAndTheMaker) {
    const Shipped& s = GetParam();
    struct Case {
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {"FileDescription", s.description},
        {"InternalName", s.internalName},
        {"OriginalFilename", s.originalName},
        {"ProductName", "Brindle Moor"},
        {"CompanyName", "Torvane"},
        {"FileVersion", RS_VERSION_TEXT},
        {"ProductVersion", RS_VERSION_TEXT},
        {"Comments", std::string("Built from commit ") + RS_COMMIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(text(c.key), c.value);
    }
}

TEST_P(VersionInfoWin32, LanguageIsUsEnglishWithCodePage1252) {
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The translation entry is two 16-bit words: the language, then the code page.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);
}

INSTANTIATE_TEST_SUITE_P(Shipped, VersionInfoWin32, ::testing::ValuesIn(shipped),
                         [](const ::testing::TestParamInfo<Shipped>& info) {
                             // Test names may not contain dots, so reelsaver.scr becomes
                             // reelsaver_scr.
                             std::string name = info.param.originalName;
                             for (char& c : name) {
                                 if (c == '.') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
