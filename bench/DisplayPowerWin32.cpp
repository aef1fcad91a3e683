// display_power off|on: tells the screensaver's window that the display
// went off (or came back), as older systems do with the monitor-power system
// command. The benchmarks use it to measure the screensaver while it idles.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "off") != 0 && std::strcmp(argv[1], "on") != 0)) {
        std::fprintf(stderr, "usage: display_power off|on\n");
        return 2;
    }
    HWND window = FindWindowA("ENGINE__WNDCLASS", nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "display_power: no screensaver window\n");
        return 1;
    }
    const LPARAM off = 2, on = -1;
    PostMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER,
                 std::strcmp(argv[1], "off") == 0 ? off : on);
    return 0;
}
