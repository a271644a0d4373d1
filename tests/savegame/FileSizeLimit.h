// A save under a file size limit as the game meets it: in a child process, with SIGXFSZ at its
// default action, which would end the process at the first byte past the limit.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <string>

#include "Child.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"

// Saves Size bytes into FileName under Limit and gives the child's wait status: exit 0 when the
// save failed with the report of a file beyond the limit (FullPath, FileName's full path), 1 when
// it was written, 2 when it failed otherwise.
inline int SaveUnderFileSizeLimit(const std::string& FileName, const std::string& FullPath,
                                  rlim_t Limit, std::size_t Size)
{
    return InChild([&] {
        signal(SIGXFSZ, SIG_DFL);
        rlimit Limits{};
        getrlimit(RLIMIT_FSIZE, &Limits);
        Limits.rlim_cur = Limit;
        setrlimit(RLIMIT_FSIZE, &Limits);
        try {
            WriteFileAtomically(FileName, std::string(Size, 'n'));
        } catch (const EInOutError& E) {
            const std::string Expected =
                "Не удаётся записать файл \"" + FullPath + "\": " + SysErrorMessage(EFBIG) + ".";
            return E.Message() == Expected ? 0 : 2;
        }
        return 1;
    });
}
