// A piece of a test run in a child process of its own: for limits, identities, mounts and kills
// that must not touch the test program itself.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>

// Runs Body in a child and gives the child's wait status. Body's result is the child's exit code;
// an exception that leaves it is printed and exits 98. Body must not use the test framework's
// assertions, which the child cannot report.
inline int InChild(const std::function<int()>& Body)
{
    std::fflush(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        int Code = 98;
        try {
            Code = Body();
        } catch (const std::exception& E) {
            std::fprintf(stderr, "child: %s\n", E.what());
        }
        std::fflush(nullptr);
        _exit(Code);
    }
    int Status = 0;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child)
        return -1;
    return Status;
}

// Whether a wait status is that of a child that exited with Code.
inline bool ExitedWith(int Status, int Code)
{
    return Status != -1 && WIFEXITED(Status) && WEXITSTATUS(Status) == Code;
}
