// Reading a file and the all-or-nothing replacement of a file, through the wide Win32 API.
#include "platform/Files.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileErrors.h"
#include "platform/SysUtils.h"
#include "platform/TemporaryFiles.h"
#include "platform/win32/FullNames.h"
#include "platform/win32/LongPaths.h"
#include "platform/win32/Wide.h"

// The back end's own helpers, by their plain names.
using namespace Win32Backend;

using FullNames::ForSystem;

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

// Names here are as ForSystem gives them, unless a function says otherwise.
bool IsFolder(const std::wstring& Name)
{
    const DWORD Attributes = GetFileAttributesW(Name.c_str());
    return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Refuses an open handle that is no file on a disk: a pipe, a console or another device.
void CheckRegular(const char* What, const std::string& FileName, HANDLE File)
{
    switch (GetFileType(File)) {
    case FILE_TYPE_DISK:
        return;
    case FILE_TYPE_PIPE:
        FileErrors::NotAFile(What, FileName, FileErrors::TNotAFile::Pipe);
    case FILE_TYPE_CHAR:
        FileErrors::NotAFile(What, FileName, FileErrors::TNotAFile::Device);
    default:
        FileErrors::NotAFile(What, FileName, FileErrors::TNotAFile::Other);
    }
}

// Another program may hold the file for a moment: an antivirus that scans the new save, the
// search indexer, a backup. What such a program refuses is tried again a few times, each wait
// longer, about 0.8 s in all, before it is taken for the answer.
bool IsHeld(DWORD ErrorCode)
{
    return ErrorCode == ERROR_SHARING_VIOLATION || ErrorCode == ERROR_LOCK_VIOLATION ||
           ErrorCode == ERROR_ACCESS_DENIED;
}

template <class TAttempt> bool Retried(TAttempt Attempt)
{
    constexpr DWORD Waits[] = {25, 50, 100, 200, 400};
    for (const DWORD Wait : Waits) {
        if (Attempt())
            return true;
        if (!IsHeld(GetLastError()))
            return false;
        Sleep(Wait);
    }
    return Attempt();
}

HANDLE OpenExisting(const std::wstring& Name, DWORD Access)
{
    return CreateFileW(Name.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Removes the temporary file unless the move has made it the target.
struct TTemporary
{
    std::wstring Name;
    bool Kept = false;
    ~TTemporary()
    {
        if (!Kept && !Name.empty())
            DeleteFileW(Name.c_str());
    }
};

// A new file beside Target, of the game's short pattern, opened for writing, that did not exist
// before: two saves at once, from two copies of the program, never write into the same
// temporary. No other program may open it meanwhile.
HANDLE CreateTemporary(const std::string& FileName, const std::wstring& Target, std::wstring& Name)
{
    HANDLE File = INVALID_HANDLE_VALUE;
    DWORD ErrorCode = 0;
    std::wstring Tried;
    const std::optional<std::string> Made =
        TemporaryFiles::MakeUnique(GetCurrentProcessId(), [&](const std::string& Candidate) {
            Tried = ForSystem(LongPaths::Beside(Target, Widen(Candidate)));
            File = CreateFileW(Tried.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            if (File != INVALID_HANDLE_VALUE)
                return TemporaryFiles::TAttempt::Made;
            ErrorCode = GetLastError();
            const bool Taken = ErrorCode == ERROR_FILE_EXISTS || ErrorCode == ERROR_ALREADY_EXISTS;
            return Taken ? TemporaryFiles::TAttempt::Taken : TemporaryFiles::TAttempt::Refused;
        });
    if (!Made)
        FileErrors::OpenForWritingFailed(FileName, ErrorCode);
    Name = std::move(Tried);
    return File;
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

// The final name of an open file, a link followed, in the extended form.
std::wstring FinalName(const std::string& FileName, HANDLE File)
{
    std::wstring Final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length =
            GetFinalPathNameByHandleW(File, Final.data(), static_cast<DWORD>(Final.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (Length == 0)
            FileErrors::OpenForWritingFailed(FileName, GetLastError());
        if (Length < Final.size()) {
            Final.resize(Length);
            return Final;
        }
        Final.resize(Length);
    }
}

// The file that the save replaces: FileName, or where it leads when it is a link, which stays.
// An existing file that may not be opened for writing is not replaced, as Windows changes a
// read-only file in no other way either; Wine would replace it, so the attribute is asked too.
// A device's name (NUL, COM1) is no file to replace, and is refused. Gives the name as the file
// functions take it.
std::wstring ReplacedFile(const std::string& FileName)
{
    const std::wstring Name = ForSystem(Widen(FileName));
    const DWORD Attributes = GetFileAttributesW(Name.c_str());
    // A folder in the file's place is reported when the move fails.
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Name;
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_READONLY))
        FileErrors::OpenForWritingFailed(FileName, ERROR_ACCESS_DENIED);
    THandle Existing;
    if (!Retried([&] {
            Existing.Value = OpenExisting(Name, GENERIC_WRITE);
            return Existing.Value != INVALID_HANDLE_VALUE;
        })) {
        const DWORD ErrorCode = GetLastError();
        // A missing file is made; a missing folder is reported when the new file is not.
        if (ErrorCode == ERROR_FILE_NOT_FOUND || ErrorCode == ERROR_PATH_NOT_FOUND)
            return Name;
        FileErrors::OpenForWritingFailed(FileName, ErrorCode);
    }
    CheckRegular(FileErrors::OpeningForWriting, FileName, Existing.Value);
    if (Attributes == INVALID_FILE_ATTRIBUTES || !(Attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Name;
    return FinalName(FileName, Existing.Value);
}

// The replacement, held by no program any more, flushed to the disk. Windows has no way to flush
// a folder; flushing the file writes its data and its record in the file system, and on NTFS the
// file system's journal up to that point, which holds the rename. MOVEFILE_WRITE_THROUGH alone
// would not do: it waits only for a move that copies the file to another volume.
void FlushReplaced(const std::string& FileName, const std::wstring& Replaced)
{
    THandle File;
    if (!Retried([&] {
            File.Value = OpenExisting(Replaced, GENERIC_WRITE);
            return File.Value != INVALID_HANDLE_VALUE;
        }) ||
        !FlushFileBuffers(File.Value))
        FileErrors::WriteFailed(FileName, GetLastError());
}

// Temporaries of the game's own pattern that a save killed long ago left beside Target. One
// written now is never that old, and is held open without sharing, so that it cannot be removed
// anyway.
void RemoveLeftovers(const std::wstring& Target)
{
    WIN32_FIND_DATAW Found;
    const std::wstring Pattern =
        ForSystem(LongPaths::Beside(Target, Widen(std::string(TemporaryFiles::Prefix) + "*" +
                                                  std::string(TemporaryFiles::Suffix))));
    const HANDLE Search = FindFirstFileW(Pattern.c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE)
        return;
    FILETIME Now;
    GetSystemTimeAsFileTime(&Now);
    const auto Ticks = [](const FILETIME& Time) {
        return ULARGE_INTEGER{{Time.dwLowDateTime, Time.dwHighDateTime}}.QuadPart;
    };
    // File times count 100 ns.
    const unsigned long long Age =
        std::chrono::duration_cast<std::chrono::seconds>(TemporaryFiles::LeftoverAge).count() *
        10'000'000ull;
    do {
        const std::wstring Name = Found.cFileName;
        if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            TemporaryFiles::IsTemporary(Narrow(Name)) &&
            Ticks(Now) - Ticks(Found.ftLastWriteTime) >= Age)
            DeleteFileW(ForSystem(LongPaths::Beside(Target, Name)).c_str());
    } while (FindNextFileW(Search, &Found));
    FindClose(Search);
}

} // namespace

void ReadFileInPieces(const std::string& FileName,
                      const std::function<bool(std::string_view Piece)>& Take)
{
    const std::wstring Name = ForSystem(Widen(FileName));
    // Opening a folder fails with "access denied"; it is reported as what it is.
    if (IsFolder(Name))
        FileErrors::OpenFailed(FileName, IsAFolder);
    // Other programs may read, write, rename or remove the file meanwhile, as on POSIX systems.
    THandle File{CreateFileW(
        Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (File.Value == INVALID_HANDLE_VALUE)
        FileErrors::OpenFailed(FileName, GetLastError());
    CheckRegular(FileErrors::Opening, FileName, File.Value);
    char Buffer[ReadPieceSize];
    for (;;) {
        DWORD Got = 0;
        if (!ReadFile(File.Value, Buffer, sizeof Buffer, &Got, nullptr))
            FileErrors::ReadFailed(FileName, GetLastError());
        if (Got == 0 || !Take(std::string_view(Buffer, Got)))
            return;
    }
}

// The new file is a plain new file of the folder: its access rights are the folder's, as
// Windows gives every new file; owners and permission bits are the POSIX side's.
void WriteFileAtomically(const std::string& FileName, std::string_view Bytes)
{
    const std::wstring Replaced = ReplacedFile(FileName);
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
    if (!Retried([&] {
            if (IsFolder(Replaced)) {
                SetLastError(IsAFolder);
                return false;
            }
            return MoveFileExW(Temporary.Name.c_str(), Replaced.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        }))
        FileErrors::WriteFailed(FileName, GetLastError());
    Temporary.Kept = true;
    FlushReplaced(FileName, Replaced);
    RemoveLeftovers(Replaced);
}
