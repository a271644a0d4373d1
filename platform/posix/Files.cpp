// Whole-file reading and the all-or-nothing replacement of a file, in C stdio and std::filesystem.
#include "platform/Files.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/SysUtils.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

struct TCloser
{
    void operator()(std::FILE* File) const noexcept { std::fclose(File); }
};
using TFile = std::unique_ptr<std::FILE, TCloser>;

std::string Reason(const std::string& FileName, int ErrorCode)
{
    return "\"" + ExpandFileName(FileName) + "\": " + SysErrorMessage(ErrorCode) + ".";
}

[[noreturn]] void WriteFailed(const std::string& FileName, int ErrorCode)
{
    throw EInOutError("Не удаётся записать файл " + Reason(FileName, ErrorCode));
}

// Removes the temporary file unless the rename has made it the target.
struct TTemporary
{
    fs::path Name;
    bool Kept = false;
    ~TTemporary()
    {
        std::error_code Ignored;
        if (!Kept)
            fs::remove(Name, Ignored);
    }
};

// A new file beside Target, opened for writing, that did not exist before: two saves at once,
// from two copies of the program, never write into the same temporary.
std::FILE* CreateTemporary(const fs::path& Target, fs::path& Name)
{
    static unsigned long long Counter = 0;
    const auto Clock = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    constexpr int Attempts = 100;
    for (int Attempt = 0;; ++Attempt) {
        const unsigned long long Unique = Clock * 1000003ull + ++Counter;
        char Suffix[32];
        std::snprintf(Suffix, sizeof Suffix, ".%016llx.tmp", Unique);
        Name = Target.parent_path() / Target.filename().string().insert(0, 1, '.').append(Suffix);
        errno = 0;
        if (std::FILE* File = std::fopen(Name.string().c_str(), "wbx"))
            return File;
        const int ErrorCode = errno;
        if (ErrorCode != EEXIST || Attempt + 1 == Attempts)
            throw EFOpenError("Не удаётся открыть для записи файл " +
                              Reason(Target.string(), ErrorCode));
    }
}

bool Synced(std::FILE* File)
{
#ifdef _WIN32
    return _commit(_fileno(File)) == 0;
#else
    if (fsync(fileno(File)) == 0)
        return true;
    // A file system that cannot sync still holds the data the system has accepted.
    return errno == EINVAL || errno == ENOTSUP;
#endif
}

} // namespace

std::string ReadFileBytes(const std::string& FileName)
{
    std::error_code Ignored;
    // A folder opens for reading on POSIX systems and fails only at the first read; it is
    // reported as what it is, a name that cannot be opened as a file.
    if (fs::is_directory(FileName, Ignored))
        throw EFOpenError("Не удаётся открыть файл " + Reason(FileName, EISDIR));
    errno = 0;
    const TFile File(std::fopen(FileName.c_str(), "rb"));
    if (!File)
        throw EFOpenError("Не удаётся открыть файл " + Reason(FileName, errno));
    std::string Bytes;
    char Buffer[1 << 14];
    for (;;) {
        const std::size_t Got = std::fread(Buffer, 1, sizeof Buffer, File.get());
        if (Got < sizeof Buffer && std::ferror(File.get()))
            throw EInOutError("Не удаётся прочесть файл " + Reason(FileName, errno));
        Bytes.append(Buffer, Got);
        if (Got < sizeof Buffer)
            return Bytes;
    }
}

void WriteFileAtomically(const std::string& FileName, std::string_view Bytes)
{
    const fs::path Target(FileName);
    // The guard is declared before the file, so that the file is closed before it is removed.
    TTemporary Temporary;
    TFile File(CreateTemporary(Target, Temporary.Name));
    if (!Bytes.empty() && std::fwrite(Bytes.data(), 1, Bytes.size(), File.get()) != Bytes.size())
        WriteFailed(FileName, errno);
    if (std::fflush(File.get()) != 0 || !Synced(File.get()))
        WriteFailed(FileName, errno);
    if (std::fclose(File.release()) != 0)
        WriteFailed(FileName, errno);
    std::error_code Error;
    fs::rename(Temporary.Name, Target, Error);
    if (Error)
        WriteFailed(FileName, Error.default_error_condition().value());
    Temporary.Kept = true;
}
