// Where systems differ, the file functions keep the same promises: names in any script and of
// any length, leftovers of a killed save removed once old, and on Windows a read-only file, a
// device's name, a long path, and a file held by another program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#endif

#include "FileFolder.h"
#include "SystemErrors.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"
#include "platform/TemporaryFiles.h"
#include "support/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

TEST_F(FilesTest, namesInCyrillicAreWrittenReadAndReportedInFull)
{
    const std::string Player = "Папка игрока «Ё»";
    fs::create_directory(PathFromUtf8(Player));
    WriteFileAtomically(Player + "/Save.txt", "1 2 3");
    EXPECT_EQ(Read(PathFromUtf8(Player + "/Save.txt")), "1 2 3");
    EXPECT_EQ(ReadFileBytes(Player + "/Save.txt"), "1 2 3");
    EXPECT_EQ(Names(PathFromUtf8(Player)), std::set<std::string>{"Save.txt"});
    WriteFileAtomically(Player + "/Сохранение.txt", "4");
    EXPECT_EQ(ReadFileBytes(Player + "/Сохранение.txt"), "4");
    try {
        ReadFileBytes(Player + "/Нет.txt");
        ADD_FAILURE() << "read";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся открыть файл \"" + FullPath(Player + "/Нет.txt") +
                                   "\": " + SysErrorMessage(SystemError::NoFile) + ".");
    }
}

TEST_F(FilesTest, saveRemovesOnlyOldLeftoversOfItsOwnPattern)
{
    using std::chrono::minutes;
    const auto Age = [](const char* Name, minutes Ago) {
        Write(Name, "left");
        fs::last_write_time(Name, fs::file_time_type::clock::now() - Ago);
    };
    Age(".rovella-0123abcd.tmp", minutes(61));
    Age(".rovella-89abcdef.tmp", minutes(10));  // another save may be writing it
    Age(".rovella-4567ABCD.tmp", minutes(120)); // not the game's pattern
    Age(".Save.txt.0123456789abcdef.tmp", minutes(120));
    Age("notes.tmp", minutes(120));
    WriteFileAtomically("Save.txt", "new");
    EXPECT_EQ(Names(),
              (std::set<std::string>{"Save.txt", ".rovella-89abcdef.tmp", ".rovella-4567ABCD.tmp",
                                     ".Save.txt.0123456789abcdef.tmp", "notes.tmp"}));
}

// The longest name a file system allows (255 bytes on POSIX, 255 characters on Windows) still
// leaves room for the temporary's name, which is short; on Windows the full path is then longer
// than the plain form takes.
TEST_F(FilesTest, fileWithTheLongestNameIsReplacedAndRead)
{
    const std::string Long(255, 'L');
    WriteFileAtomically(Long, "first");
    WriteFileAtomically(Long, "second");
    EXPECT_EQ(ReadFileBytes(Long), "second");
    EXPECT_EQ(Names(), std::set<std::string>{Long});
#ifdef _WIN32
    fs::remove(fs::path(L"\\\\?\\" + (Folder / Long).wstring()));
#endif
}

#ifdef _WIN32

// A folder of 250 characters: the temporary's full path is longer than the plain form of a path
// takes, and the save gives it in the extended form.
TEST_F(FilesTest, saveInAFolderOf250CharactersWorks)
{
    const std::wstring Full = Folder.wstring();
    ASSERT_LT(Full.size(), 240u);
    const fs::path Deep = Full + L"\\" + std::wstring(249 - Full.size(), L'd');
    ASSERT_EQ(Deep.wstring().size(), 250u);
    ASSERT_TRUE(fs::create_directory(L"\\\\?\\" + Deep.wstring()));
    fs::current_path(Deep);
    WriteFileAtomically("Save.txt", "old");
    WriteFileAtomically("Save.txt", "new");
    EXPECT_EQ(ReadFileBytes("Save.txt"), "new");
    EXPECT_EQ(Names(Deep.filename()), std::set<std::string>{"Save.txt"});
    fs::current_path(Folder);
    fs::remove(L"\\\\?\\" + Deep.wstring() + L"\\Save.txt");
    fs::remove(L"\\\\?\\" + Deep.wstring());
}

// A device's name stands for the device in every folder: it is neither read nor written.
TEST_F(FilesTest, deviceNameIsNeitherReadNorWritten)
{
    const std::string Reason = "\": это устройство, а не файл.";
    try {
        ReadFileBytes("NUL");
        ADD_FAILURE() << "read";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message().rfind("Не удаётся открыть файл \"", 0), 0u) << E.Message();
        EXPECT_NE(E.Message().find(Reason), std::string::npos) << E.Message();
    }
    try {
        WriteFileAtomically("NUL", "new");
        ADD_FAILURE() << "written";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message().rfind("Не удаётся открыть для записи файл \"", 0), 0u) << E.Message();
        EXPECT_NE(E.Message().find(Reason), std::string::npos) << E.Message();
    }
    EXPECT_TRUE(Names().empty());
}

// An antivirus or the search indexer holds a new file for a moment; the save tries again and
// succeeds once it is let go. The holder lets Save.txt go only once the save has closed its
// temporary and the temporary has stayed a while: a save that did not try again would have
// failed by then and removed it.
TEST_F(FilesTest, fileHeldForAMomentIsSavedOnceLetGo)
{
    Write("Save.txt", "old");
    // Shared for reading and writing but not for removal, as the C library opens a file.
    const int Held = _wsopen((Folder / "Save.txt").wstring().c_str(), _O_RDONLY, _SH_DENYNO);
    ASSERT_GE(Held, 0);
    std::atomic<bool> Done{false};
    std::string Failure;
    std::thread Save([&] {
        try {
            WriteFileAtomically("Save.txt", "new");
        } catch (const Exception& E) {
            Failure = E.Message();
        }
        Done = true;
    });
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto Waiting = [&] { return !Done && std::chrono::steady_clock::now() < Deadline; };
    std::string Temporary;
    while (Temporary.empty() && Waiting()) {
        for (const std::string& Name : Names())
            if (TemporaryFiles::IsTemporary(Name))
                Temporary = Name;
        std::this_thread::yield();
    }
    // The save holds its temporary without sharing until it has closed it; a probe opens only
    // then, and holds it too for a moment, which the save's retries also take.
    for (int Closed = 0; Closed < 3 && Waiting();) {
        const int Probe = _wsopen((Folder / Temporary).wstring().c_str(), _O_RDONLY, _SH_DENYNO);
        if (Probe >= 0) {
            _close(Probe);
            ++Closed;
        }
        std::this_thread::yield();
    }
    _close(Held);
    Save.join();
    EXPECT_EQ(Failure, "");
    EXPECT_EQ(Read("Save.txt"), "new");
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

// What a Linux folder can hold and Wine shows to the program under a file's name: a pipe, a
// socket and links to devices. The test's runner (odd-files-under-wine) makes them, for the
// program cannot, in the folder that ROVELLA_TEST_ODD_FILES names: the pipes and the socket for
// any user, the devices, which only root may make, apart.
struct TOddFileOfTheHost
{
    const char* Name;
    std::string Reason;
};

void ExpectNeitherReadNorWritten(const std::vector<TOddFileOfTheHost>& Cases)
{
    const char* Made = std::getenv("ROVELLA_TEST_ODD_FILES");
    if (!Made || !*Made)
        GTEST_SKIP() << "only the runner odd-files-under-wine makes the files of this test";
    const fs::path Folder = PathFromUtf8(Made);
    const auto NamesInFolder = [&] {
        std::set<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Folder))
            Names.insert(Utf8FromPath(Entry.path().filename()));
        return Names;
    };
    const std::set<std::string> Before = NamesInFolder();
    for (const auto& Case : Cases) {
        const std::string Name = Utf8FromPath(Folder / Case.Name);
        const std::string Ending = "\": " + Case.Reason + ".";
        try {
            ReadFileBytes(Name);
            ADD_FAILURE() << Case.Name << " read";
        } catch (const EFOpenError& E) {
            EXPECT_EQ(E.Message(), "Не удаётся открыть файл \"" + ExpandFileName(Name) + Ending);
        }
        try {
            WriteFileAtomically(Name, "new");
            ADD_FAILURE() << Case.Name << " written";
        } catch (const EFOpenError& E) {
            EXPECT_EQ(E.Message(),
                      "Не удаётся открыть для записи файл \"" + ExpandFileName(Name) + Ending);
        }
    }
    EXPECT_EQ(NamesInFolder(), Before) << "a temporary left behind";
}

TEST(OddFilesOfTheHost, pipesAndSocketsAreNeitherReadNorWritten)
{
    const std::string Pipe = "это канал, а не файл";
    // Wine opens no socket, and says so.
    ExpectNeitherReadNorWritten(
        {{"pipe", Pipe}, {"link-to-pipe", Pipe}, {"socket", SysErrorMessage(433)}});
}

TEST(OddFilesOfTheHost, devicesAreNeitherReadNorWritten)
{
    const std::string Device = "это устройство, а не файл";
    ExpectNeitherReadNorWritten({{"link-to-null", Device}, {"link-to-zero", Device}});
}

// Windows changes no read-only file, and replacing it is a change: the save is refused as opening
// the file for writing is.
TEST_F(FilesTest, readOnlyFileIsNotReplacedAndTheSaveFails)
{
    Write("Save.txt", "old");
    fs::permissions("Save.txt", fs::perms::owner_write, fs::perm_options::remove);
    try {
        WriteFileAtomically("Save.txt", "new");
        ADD_FAILURE() << "written";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся открыть для записи файл \"" + FullPath("Save.txt") +
                                   "\": " + SysErrorMessage(SystemError::AccessDenied) + ".");
    }
    EXPECT_EQ(Read("Save.txt"), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

// Another program that reads the file without letting it be replaced meanwhile (as the C run-time
// library opens files) makes the save fail, not wait, and keeps the file.
TEST_F(FilesTest, fileHeldOpenByAnotherProgramStaysAndTheSaveFails)
{
    Write("Save.txt", "old");
    {
        std::ifstream Held("Save.txt", std::ios::binary);
        ASSERT_TRUE(Held.is_open());
        try {
            WriteFileAtomically("Save.txt", "new");
            ADD_FAILURE() << "written";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Message(), "Не удаётся записать файл \"" + FullPath("Save.txt") +
                                       "\": " + SysErrorMessage(SystemError::AccessDenied) + ".");
        }
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
    }
    EXPECT_EQ(Read("Save.txt"), "old");
    WriteFileAtomically("Save.txt", "new");
    EXPECT_EQ(Read("Save.txt"), "new");
}

#endif

} // namespace
