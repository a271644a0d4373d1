// The save and the load against what else a POSIX file system can hold under the save's name:
// pipes, sockets and devices, limits, access lists, long names, sticky folders, mounted files and
// the leftovers of a killed save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "AccessLists.h"
#include "Child.h"
#include "FileFolder.h"
#include "FileSizeLimit.h"
#include "FolderSyncs.h"
#include "RefusedAttributes.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"
#include "platform/TemporaryFiles.h"
#include "savegame/SaveFile.h"

namespace fs = std::filesystem;

namespace {

const std::string OldBytes(300, 'o');
const std::string NewBytes(166, 'n');

// A test that could wait for ever (a pipe opened for reading waits for a writer) ends the program
// after a minute rather than hanging the run.
struct TWatchdog
{
    TWatchdog() { alarm(60); }
    ~TWatchdog() { alarm(0); }
};

struct TOddFile
{
    const char* Name;
    // Makes Save.txt; gives why it cannot be made here, or "" when it is made.
    std::function<std::string()> Make;
    const char* Reason;
};

void PrintTo(const TOddFile& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

std::string Made(int Result)
{
    return Result == 0 ? std::string() : std::string("cannot be made: ") + std::strerror(errno);
}

std::string MakeSocket(const char* Name)
{
    const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Name, sizeof Address.sun_path - 1);
    const int Bound = bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address);
    close(Socket);
    return Made(Bound);
}

// Save.txt as a link to a null (minor 3) or zero (minor 5) device. A wrong save follows the link
// and writes into the device, or renames a file of its own over it: were that the machine's own,
// the test would write outside its folder, and as root every program there would lose the
// device. So the device is a node of the folder's own, which only root may make; where none can
// be made, the case is skipped.
std::string LinkToADevice(const char* Node, unsigned int Minor)
{
    if (mknod(Node, S_IFCHR | 0666, makedev(1, Minor)) == 0)
        return Made(symlink(Node, "Save.txt"));
    return std::string("no device node can be made in the test's folder: ") + std::strerror(errno);
}

// What stands under each name in the test's folder, links not followed.
std::map<std::string, mode_t> Kinds(const std::set<std::string>& Names)
{
    std::map<std::string, mode_t> Result;
    for (const std::string& Name : Names) {
        struct stat Status
        {
        };
        Result[Name] = lstat(Name.c_str(), &Status) == 0 ? Status.st_mode & S_IFMT : 0;
    }
    return Result;
}

class OddFileTest : public FilesTest, public ::testing::WithParamInterface<TOddFile>
{
};

TEST_P(OddFileTest, isNeitherReadNorWrittenAndNothingWaitsOnIt)
{
    const TWatchdog Watchdog;
    const TOddFile& Case = GetParam();
    if (const std::string Why = Case.Make(); !Why.empty())
        GTEST_SKIP() << Why;
    const std::set<std::string> Before = Names();
    const std::map<std::string, mode_t> KindsBefore = Kinds(Before);
    const mode_t Kind = Status("Save.txt").st_mode & S_IFMT;
    const std::string Why = std::string(Case.Reason) + ".";
    try {
        // A zero device read would never end: a megabyte is enough to know it was read.
        std::size_t Got = 0;
        ReadFileInPieces("Save.txt", [&](std::string_view Piece) {
            Got += Piece.size();
            return Got < (std::size_t{1} << 20);
        });
        ADD_FAILURE() << "read";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся открыть файл \"" + FullPath("Save.txt") + "\": " + Why);
    }
    try {
        WriteFileAtomically("Save.txt", NewBytes);
        ADD_FAILURE() << "written";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(),
                  "Не удаётся открыть для записи файл \"" + FullPath("Save.txt") + "\": " + Why);
    }
    EXPECT_EQ(Names(), Before) << "a temporary left behind";
    EXPECT_EQ(Kinds(Names()), KindsBefore) << "a file replaced";
    EXPECT_EQ(Status("Save.txt").st_mode & S_IFMT, Kind);
    if (S_ISFIFO(Kind) || fs::exists("pipe")) {
        // Nothing went into the pipe: a reader that opens it now finds it empty.
        const int Pipe = open("Save.txt", O_RDONLY | O_NONBLOCK);
        char Byte;
        EXPECT_LE(read(Pipe, &Byte, 1), 0);
        close(Pipe);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NotRegular, OddFileTest,
    ::testing::Values(
        TOddFile{"NamedPipe", [] { return Made(mkfifo("Save.txt", 0666)); },
                 "это канал, а не файл"},
        TOddFile{"PipeBehindALink",
                 [] { return Made(mkfifo("pipe", 0666) || symlink("pipe", "Save.txt")); },
                 "это канал, а не файл"},
        TOddFile{"Socket", [] { return MakeSocket("Save.txt"); }, "это сокет, а не файл"},
        TOddFile{"LinkToTheNullDevice", [] { return LinkToADevice("null", 3); },
                 "это устройство, а не файл"},
        TOddFile{"LinkToTheZeroDevice", [] { return LinkToADevice("zero", 5); },
                 "это устройство, а не файл"},
        // A null device of the folder's own, as root may make one.
        TOddFile{"DeviceNode",
                 [] { return Made(mknod("Save.txt", S_IFCHR | 0666, makedev(1, 3))); },
                 "это устройство, а не файл"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The temporary's name is short whatever the target's: a name of all the 255 bytes a file
// system allows is saved, directly and through a link.
TEST_F(FilesTest, targetWithTheLongestNameIsSaved)
{
    const std::string Long(255, 'L');
    Write(Long, OldBytes);
    WriteFileAtomically(Long, NewBytes);
    EXPECT_EQ(Read(Long), NewBytes);
    fs::create_symlink(Long, "Save.txt");
    WriteFileAtomically("Save.txt", OldBytes);
    EXPECT_EQ(Read(Long), OldBytes);
    EXPECT_TRUE(fs::is_symlink("Save.txt"));
    EXPECT_EQ(Names(), (std::set<std::string>{Long, "Save.txt"}));
}

// Without SIGXFSZ ignored, a write past the limit would end the process; the child runs with the
// signal's default action, as the game starts.
TEST_F(FilesTest, fileSizeLimitFailsTheSaveWithoutEndingTheGame)
{
    const struct
    {
        rlim_t Limit;
        std::size_t Size;
    } Cases[] = {{0, 166}, {100, 166}, {100, 100000}};
    for (const auto& Case : Cases) {
        Write("Save.txt", OldBytes);
        const int Status =
            SaveUnderFileSizeLimit("Save.txt", FullPath("Save.txt"), Case.Limit, Case.Size);
        EXPECT_TRUE(ExitedWith(Status, 0)) << Case.Limit << ": status " << Status;
        EXPECT_EQ(Read("Save.txt"), OldBytes) << Case.Limit;
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << Case.Limit;
    }
}

std::string AttributeOf(const char* File, const char* Name)
{
    char Value[1024];
    const ssize_t Size = getxattr(File, Name, Value, sizeof Value);
    return Size < 0 ? std::string() : std::string(Value, static_cast<std::size_t>(Size));
}

const char* const Acl = "system.posix_acl_access";

class AccessListTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        Write("Save.txt", OldBytes);
        ASSERT_EQ(chmod("Save.txt", 0640), 0);
        const std::string List = AccessList(AnotherUser());
        if (setxattr("Save.txt", Acl, List.data(), List.size(), 0) != 0)
            GTEST_SKIP() << "the test folder's file system keeps no access lists: "
                         << std::strerror(errno);
        Before = Status("Save.txt");
        ListBefore = AttributeOf("Save.txt", Acl);
    }
    void TearDown() override
    {
        RefusedAttributes::Refuse(false);
        FilesTest::TearDown();
    }
    struct stat Before
    {
    };
    std::string ListBefore;
};

// The group's bits of a file with an access list are the list's mask: copying the bits alone
// would give the group what the extra user had, and the extra user nothing.
TEST_F(AccessListTest, replacedFileKeepsItsAccessListExactly)
{
    WriteFileAtomically("Save.txt", NewBytes);
    EXPECT_EQ(Read("Save.txt"), NewBytes);
    EXPECT_NE(Status("Save.txt").st_ino, Before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(AttributeOf("Save.txt", Acl), ListBefore);
    EXPECT_EQ(Status("Save.txt").st_mode, Before.st_mode);
}

TEST_F(AccessListTest, listThatCannotBeGivenToANewFileMakesTheSaveWriteInPlace)
{
    RefusedAttributes::Refuse(true);
    WriteFileAtomically("Save.txt", NewBytes);
    RefusedAttributes::Refuse(false);
    EXPECT_EQ(Read("Save.txt"), NewBytes);
    EXPECT_EQ(Status("Save.txt").st_ino, Before.st_ino) << "written in place";
    EXPECT_EQ(AttributeOf("Save.txt", Acl), ListBefore);
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

// A new file takes the folder's default list; the replaced file had none, and gets none.
TEST_F(AccessListTest, listInheritedFromTheFolderIsNotAddedToAFileWithout)
{
    ASSERT_EQ(removexattr("Save.txt", Acl), 0);
    ASSERT_EQ(chmod("Save.txt", 0640), 0);
    const std::string List = AccessList(AnotherUser());
    ASSERT_EQ(setxattr(".", "system.posix_acl_default", List.data(), List.size(), 0), 0);
    WriteFileAtomically("Save.txt", NewBytes);
    EXPECT_EQ(Read("Save.txt"), NewBytes);
    EXPECT_EQ(AttributeOf("Save.txt", Acl), "");
    EXPECT_EQ(Status("Save.txt").st_mode & 07777, 0640u);
}

// A save killed between writing its new file and the rename leaves the old game, and no file of
// its own where the system makes unnamed files.
TEST_F(FilesTest, killedSaveLeavesTheOldGameAndNoTemporary)
{
    Write("Save.txt", OldBytes);
    const int Status = InChild([] {
        FolderSyncs::KillAtFileSync();
        WriteFileAtomically("Save.txt", NewBytes);
        return 0;
    });
    EXPECT_TRUE(Status != -1 && WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << Status;
    EXPECT_EQ(Read("Save.txt"), OldBytes);
    const int Unnamed = open(".", O_TMPFILE | O_WRONLY, 0600);
    if (Unnamed >= 0) {
        close(Unnamed);
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
    } else {
        // Only a leftover of the game's pattern, which a later save removes once it is old.
        for (const std::string& Name : Names())
            EXPECT_TRUE(Name == "Save.txt" || TemporaryFiles::IsTemporary(Name)) << Name;
    }
}

// The size of the process's address space, from /proc.
std::size_t AddressSpace()
{
    std::ifstream Statm("/proc/self/statm");
    std::size_t Pages = 0;
    Statm >> Pages;
    return Pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A file far larger than the memory the load may take (a link to a huge file, a sparse file of
// zeros) loads as its bytes say: the reading keeps one piece at a time. The child may grow by
// 32 MiB at most; a reading that held the file would fail there.
TEST_F(FilesTest, hugeFileLoadsWithinASmallMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit can leave";
#endif
    constexpr off_t Size = off_t{256} << 20;
    Write("Save.txt", "");
    ASSERT_EQ(truncate("Save.txt", Size), 0);
    {
        std::fstream File("Save.txt", std::ios::binary | std::ios::in | std::ios::out);
        File.seekp(Size - 4);
        File << "\n5 7";
    }
    const int Result = InChild([] {
        rlimit Limit{};
        getrlimit(RLIMIT_AS, &Limit);
        Limit.rlim_cur = AddressSpace() + (32 << 20);
        if (setrlimit(RLIMIT_AS, &Limit) != 0)
            return 3;
        TSaveFileReader Reader;
        ReadFileInPieces("Save.txt", [&](std::string_view Piece) { return Reader.Take(Piece); });
        const TSavedGame Saved = Reader.Finish();
        return Saved.Board[0][0] == 5 && Saved.Board[1][0] == 7 ? 0 : 2;
    });
    EXPECT_TRUE(ExitedWith(Result, 0)) << Result;
}

const char* const NeedsRoot = "a file of another owner, a mount and a change of user need root";

// The player may write a file of another owner, but a new file of his could not keep its owner;
// in a sticky folder (the shared /tmp) he may not even replace it. The save writes it in place,
// and its owner keeps it.
TEST_F(FilesTest, writableFileOfAnotherOwnerIsWrittenInPlace)
{
    const passwd* Nobody = getpwnam("nobody");
    if (geteuid() != 0 || !Nobody)
        GTEST_SKIP() << NeedsRoot << ", and a user nobody to play";
    ASSERT_EQ(chmod(Folder.c_str(), 0755), 0);
    for (const mode_t FolderMode : {01777, 0777}) {
        fs::remove_all("shared");
        fs::create_directory("shared");
        ASSERT_EQ(chmod("shared", FolderMode), 0);
        Write("shared/Save.txt", OldBytes);
        ASSERT_EQ(chmod("shared/Save.txt", 0666), 0);
        const struct stat Before = Status("shared/Save.txt");
        const int Result = InChild([&] {
            if (setgid(Nobody->pw_gid) != 0 || setuid(Nobody->pw_uid) != 0)
                return 3;
            WriteFileAtomically("shared/Save.txt", NewBytes);
            return 0;
        });
        EXPECT_TRUE(ExitedWith(Result, 0)) << std::oct << FolderMode << ": " << Result;
        EXPECT_EQ(Read("shared/Save.txt"), NewBytes);
        const struct stat After = Status("shared/Save.txt");
        EXPECT_EQ(After.st_ino, Before.st_ino) << std::oct << FolderMode;
        EXPECT_EQ(After.st_uid, 0u);
        EXPECT_EQ(After.st_mode, Before.st_mode);
        EXPECT_EQ(Names("shared"), std::set<std::string>{"Save.txt"});
    }
}

// A file mounted over the name (a container's volume) cannot be renamed over: the save writes
// it in place. The mount lives in a namespace of the child's own.
TEST_F(FilesTest, mountedFileIsWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << NeedsRoot;
    Write("Save.txt", OldBytes);
    Write("volume", OldBytes);
    const int Result = InChild([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
            return 125;
        if (mount("volume", "Save.txt", nullptr, MS_BIND, nullptr) != 0)
            return 125;
        WriteFileAtomically("Save.txt", NewBytes);
        return Read("Save.txt") == NewBytes ? 0 : 2;
    });
    if (ExitedWith(Result, 125))
        GTEST_SKIP() << "no mount namespace may be made here";
    EXPECT_TRUE(ExitedWith(Result, 0)) << Result;
    EXPECT_EQ(Read("volume"), NewBytes);
    EXPECT_EQ(Read("Save.txt"), OldBytes) << "the file under the mount";
    EXPECT_EQ(Names(), (std::set<std::string>{"Save.txt", "volume"}));
}

} // namespace
