// Whole-file reading and the all-or-nothing replacement of a file, through the wide Win32 API.
#include "platform/Files.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/FileErrors.h"
#include "platform/SysUtils.h"
#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED, which the compiler's headers may lack: the system's own code for
// "this is a folder", given where a folder stands in place of the file.
constexpr DWORD IsAFolder = 336;

// Handles of files opened here; closing one that was written is checked by the writer itself.
struct THandle
{
    HANDLE Value = INVALID_HANDLE_VALUE;
    ~THandle()
    {
        if (Value != INVALID_HANDLE_VALUE)
            CloseHandle(Value);
    }
};

bool IsFolder(const fs::path& Name)
{
    const DWORD Attributes = GetFileAttributesW(Name.c_str());
    return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Removes the temporary file unless the move has made it the target.
struct TTemporary
{
    fs::path Name;
    bool Kept = false;
    ~TTemporary()
    {
        if (!Kept && !Name.empty())
            DeleteFileW(Name.c_str());
    }
};

// A new file beside Target, opened for writing, that did not exist before: two saves at once,
// from two copies of the program, never write into the same temporary. No other program may
// open it meanwhile.
HANDLE CreateTemporary(const std::string& FileName, const fs::path& Target, fs::path& Name)
{
    static unsigned long long Counter = 0;
    const auto Clock = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    constexpr int Attempts = 100;
    for (int Attempt = 0;; ++Attempt) {
        const unsigned long long Unique =
            Clock * 1000003ull + GetCurrentProcessId() * 7919ull + ++Counter;
        char Suffix[32];
        std::snprintf(Suffix, sizeof Suffix, ".%016llx.tmp", Unique);
        Name = Target.parent_path() / PathFromUtf8("." + Utf8FromPath(Target.filename()) + Suffix);
        const HANDLE File = CreateFileW(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (File != INVALID_HANDLE_VALUE)
            return File;
        const DWORD ErrorCode = GetLastError();
        const bool Taken = ErrorCode == ERROR_FILE_EXISTS || ErrorCode == ERROR_ALREADY_EXISTS;
        if (!Taken || Attempt + 1 == Attempts) {
            Name.clear();
            FileErrors::OpenForWritingFailed(FileName, ErrorCode);
        }
    }
}

void WriteAll(const std::string& FileName, HANDLE File, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const DWORD Chunk = static_cast<DWORD>((std::min)(Bytes.size(), std::size_t{1} << 30));
        DWORD Written = 0;
        if (!WriteFile(File, Bytes.data(), Chunk, &Written, nullptr))
            FileErrors::WriteFailed(FileName, GetLastError());
        // A write that takes nothing and names no error can only mean that no room is left.
        if (Written == 0)
            FileErrors::WriteFailed(FileName, ERROR_DISK_FULL);
        Bytes.remove_prefix(Written);
    }
}

// The file that the save replaces: FileName, or where it leads when it is a link, which stays.
// An existing file that may not be opened for writing is not replaced, as Windows changes a
// read-only file in no other way either; Wine would replace it, so the attribute is asked too.
fs::path ReplacedFile(const std::string& FileName)
{
    const fs::path Name = PathFromUtf8(FileName);
    const DWORD Attributes = GetFileAttributesW(Name.c_str());
    // A missing file is made; a folder in its place is reported when the move fails.
    if (Attributes == INVALID_FILE_ATTRIBUTES || (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Name;
    if (Attributes & FILE_ATTRIBUTE_READONLY)
        FileErrors::OpenForWritingFailed(FileName, ERROR_ACCESS_DENIED);
    THandle Existing{CreateFileW(Name.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (Existing.Value == INVALID_HANDLE_VALUE)
        FileErrors::OpenForWritingFailed(FileName, GetLastError());
    if (!(Attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Name;
    wchar_t Final[MAX_PATH * 4];
    const DWORD Length = GetFinalPathNameByHandleW(Existing.Value, Final, std::size(Final),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (Length == 0 || Length >= std::size(Final))
        FileErrors::OpenForWritingFailed(FileName,
                                         Length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);
    return fs::path(std::wstring(Final, Length));
}

} // namespace

std::string ReadFileBytes(const std::string& FileName)
{
    const fs::path Name = PathFromUtf8(FileName);
    // Opening a folder fails with "access denied"; it is reported as what it is.
    if (IsFolder(Name))
        FileErrors::OpenFailed(FileName, IsAFolder);
    // Other programs may read, write, rename or remove the file meanwhile, as on POSIX systems.
    THandle File{CreateFileW(
        Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (File.Value == INVALID_HANDLE_VALUE)
        FileErrors::OpenFailed(FileName, GetLastError());
    std::string Bytes;
    char Buffer[1 << 14];
    for (;;) {
        DWORD Got = 0;
        if (!ReadFile(File.Value, Buffer, sizeof Buffer, &Got, nullptr))
            FileErrors::ReadFailed(FileName, GetLastError());
        if (Got == 0)
            return Bytes;
        Bytes.append(Buffer, Got);
    }
}

// The new file is a plain new file of the folder: its access rights are the folder's, as
// Windows gives every new file; owners and permission bits are the POSIX side's. No flush of
// the folder is needed: the move is written through.
void WriteFileAtomically(const std::string& FileName, std::string_view Bytes)
{
    const fs::path Replaced = ReplacedFile(FileName);
    // The guard is declared before the handle, so that the file is closed before it is removed.
    TTemporary Temporary;
    THandle File{CreateTemporary(FileName, Replaced, Temporary.Name)};
    WriteAll(FileName, File.Value, Bytes);
    if (!FlushFileBuffers(File.Value))
        FileErrors::WriteFailed(FileName, GetLastError());
    const HANDLE Written = File.Value;
    File.Value = INVALID_HANDLE_VALUE;
    if (!CloseHandle(Written))
        FileErrors::WriteFailed(FileName, GetLastError());
    // Write-through: the move is on the disk when the call returns.
    if (!MoveFileExW(Temporary.Name.c_str(), Replaced.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD ErrorCode = GetLastError();
        FileErrors::WriteFailed(FileName, IsFolder(Replaced) ? IsAFolder : ErrorCode);
    }
    Temporary.Kept = true;
}
