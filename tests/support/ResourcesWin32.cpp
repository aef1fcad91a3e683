#include "tests/support/ResourcesWin32.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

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

// Version 3 of the icon format, as CreateIconFromResourceEx expects it.
const DWORD iconFormatVersion = 0x00030000;

} // namespace

std::string resourceBytes(HMODULE module, const char* name, const char* type) {
    HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr) {
        return "";
    }
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(bytes, SizeofResource(module, found));
}

void expectOne256PixelIcon(HMODULE module, const char* groupName) {
    const std::string group = resourceBytes(module, groupName, RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(IconGroup));
    const auto* icon = reinterpret_cast<const IconGroup*>(group.data());
    EXPECT_EQ(icon->type, 1);
    ASSERT_EQ(icon->count, 1);
    EXPECT_EQ(icon->width, 0) << "0 stands for 256";
    EXPECT_EQ(icon->height, 0);
    EXPECT_EQ(icon->bitCount, 32);

    // The image itself must decode to 256 x 256.
    std::string image = resourceBytes(module, MAKEINTRESOURCEA(icon->id), RT_ICON);
    ASSERT_EQ(image.size(), icon->bytesInResource);
    HICON drawn = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(&image[0]), DWORD(image.size()),
                                           TRUE, iconFormatVersion, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(drawn, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(drawn, &info));
    BITMAP colour = {};
    EXPECT_TRUE(GetObjectA(info.hbmColor, sizeof colour, &colour));
    EXPECT_EQ(colour.bmWidth, 256);
    EXPECT_EQ(colour.bmHeight, 256);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(drawn);
}

} // namespace testsupport
