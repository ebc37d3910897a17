// SPDX-License-Identifier: MIT
#include "RunProgram.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, handed unchanged to the child.
extern char** environ;

namespace kalvor {

Result<int> startProgram(const std::vector<std::string>& argv, bool quiet) {
    if (argv.empty()) return Error{1, "no program named"};
    std::vector<char*> args;
    // The strings of argv outlive the spawn call, so pointers into them are enough; the list ends
    // with a null pointer as exec requires.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is always /dev/null, so the child never waits on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    // The p variant searches PATH for args[0]; rc is an error number itself, not -1 with errno.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return Error{1, "cannot start " + argv[0]};
    return static_cast<int>(pid);
}

Result<int> runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    auto started = startProgram(argv);
    if (!started) return started.error();
    const pid_t pid = *started;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (true) {
        // WNOHANG returns 0 while the child runs, so the loop polls every 20 ms until it exits or
        // the deadline passes.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return Error{1, "lost " + argv[0]};
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return Error{2, argv[0] + " did not finish in time"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Without WUNTRACED, a child that did not exit normally was ended by a signal.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return Error{3, argv[0] + " ended abnormally"};
}

} // namespace kalvor
