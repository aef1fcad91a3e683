// The test programs' main. After the last test it writes the result to the
// file that RS_TEST_RESULT names, so that the runner can tell a program that
// finished from one that failed: under Wine the loader sometimes crashes
// while a finished program exits. Binary, so that the runner reads "0"
// without the carriage return that a text-mode file adds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (const char* path = std::getenv("RS_TEST_RESULT")) {
        if (FILE* file = std::fopen(path, "wb")) {
            std::fprintf(file, "%d\n", result);
            std::fclose(file);
        }
    }
    return result;
}
