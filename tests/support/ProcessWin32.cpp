/*
 * Starts, waits for and ends child processes for tests. startProcess returns a process handle the
 * caller must close; waitOrEnd waits and terminates the process on timeout. endedCleanly and
 * runProgram build on these to report how a run finished and close the handle themselves.
 */
#include "tests/support/ProcessWin32.h"

namespace testsupport {

std::string programFolder() {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string path = module;
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the result is empty;
    // otherwise the trailing separator is kept.
    return path.substr(0, path.find_last_of("\\/") + 1);
}

HANDLE startProcess(const std::string& program, const std::string& commandLine,
                    const std::string& folder, DWORD* processId) {
    std::string line = commandLine; // CreateProcessA may write into it
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The program path is passed on its own, so the first word of the command line is only what
    // the child sees as its name.
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return nullptr;
    }
    // The thread handle is not needed; closing it leaves the caller one handle to close.
    CloseHandle(process.hThread);
    if (processId) {
        *processId = process.dwProcessId;
    }
    return process.hProcess;
}

bool waitOrEnd(HANDLE process, DWORD timeoutMs, DWORD* exitCode) {
    bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(process, 1);
        // After TerminateProcess this second wait, again up to timeoutMs, gives the process time
        // to end before its exit code is read.
        WaitForSingleObject(process, timeoutMs);
    }
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process, &code);
    if (exitCode) {
        *exitCode = code;
    }
    return ended;
}

bool stillRunning(HANDLE process, DWORD forMs) {
    return WaitForSingleObject(process, forMs) == WAIT_TIMEOUT;
}

// The handle is closed and set to null on every path, so the caller must not close it again.
bool endedCleanly(HANDLE& process, DWORD withinMs, std::string* what) {
    DWORD code = 0;
    const bool ended = waitOrEnd(process, withinMs, &code);
    CloseHandle(process);
    process = nullptr;
    if (what != nullptr) {
        *what = !ended      ? "did not end within " + std::to_string(withinMs) + " ms"
                : code != 0 ? "ended with exit code " + std::to_string(code)
                            : "";
    }
    return ended && code == 0;
}

bool runProgram(const std::string& program, const std::vector<std::string>& arguments,
                int timeoutMs, int* exitCode) {
    // The program and each argument are wrapped in double quotes, so an argument with spaces, such
    // as a b, stays one argument.
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : arguments) {
        commandLine += " \"" + argument + "\"";
    }
    // An empty folder keeps this program's current directory for the child.
    HANDLE process = startProcess(program, commandLine, "", nullptr);
    if (!process) {
        return false;
    }
    DWORD code = 0;
    bool ended = waitOrEnd(process, DWORD(timeoutMs), &code);
    CloseHandle(process);
    if (exitCode) {
        *exitCode = int(code);
    }
    // True only when it ended in time; when it was ended instead, the exit code written is that of
    // the terminated process.
    return ended;
}

} // namespace testsupport
