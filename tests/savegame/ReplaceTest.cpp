// What a replaced file keeps of the player's: the links to it, its permission bits and owner, and
// a folder flushed after the rename.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FileFolder.h"
#include "FolderSyncs.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"

namespace fs = std::filesystem;

namespace {

const std::string OldBytes = "the old game";
const std::string NewBytes = "the new game, longer than the old";

// Every link under the folder and where it points, and every other name there.
struct TTree
{
    std::map<std::string, std::string> Links;
    std::set<std::string> Files;
    bool operator==(const TTree&) const = default;
};

void PrintTo(const TTree& Tree, std::ostream* Out)
{
    for (const auto& [Link, Target] : Tree.Links)
        *Out << Link << " -> " << Target << "; ";
    for (const auto& File : Tree.Files)
        *Out << File << "; ";
}

TTree TreeOf(const fs::path& Folder)
{
    TTree Tree;
    for (const auto& Entry : fs::recursive_directory_iterator(Folder)) {
        const std::string Name = Entry.path().lexically_relative(Folder).string();
        if (Entry.is_symlink())
            Tree.Links[Name] = fs::read_symlink(Entry.path()).string();
        else
            Tree.Files.insert(Name);
    }
    return Tree;
}

struct TLink
{
    const char* PointsTo; // "@" at its start stands for the test's folder
    const char* Name;
};

struct TLinkCase
{
    const char* Name;
    std::vector<TLink> Links; // made in this order; the last is Save.txt
    const char* Written;      // the file that must get the new bytes
    bool Exists;              // whether it holds an old game before
};

void PrintTo(const TLinkCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class LinkTest : public FilesTest, public ::testing::WithParamInterface<TLinkCase>
{
protected:
    void Make(const TLinkCase& Case) const
    {
        fs::create_directories(fs::path(Case.Written).parent_path());
        if (Case.Exists) {
            Write(Case.Written, OldBytes);
            chmod(Case.Written, 0640);
        }
        for (const TLink& Link : Case.Links) {
            if (fs::path(Link.Name).has_parent_path())
                fs::create_directories(fs::path(Link.Name).parent_path());
            const std::string PointsTo = Link.PointsTo;
            fs::create_symlink(PointsTo[0] == '@' ? Folder.string() + PointsTo.substr(1) : PointsTo,
                               Link.Name);
        }
    }
};

TEST_P(LinkTest, saveThroughALinkWritesItsFinalTargetAndKeepsEveryLink)
{
    const TLinkCase& Case = GetParam();
    Make(Case);
    TTree Expected = TreeOf(Folder);
    Expected.Files.insert(Case.Written);
    const mode_t Mode = Case.Exists ? Status(Case.Written).st_mode : 0;

    FolderSyncs::Watch(Case.Written);
    WriteFileAtomically("Save.txt", NewBytes);
    const auto Syncs = FolderSyncs::Stop();

    EXPECT_EQ(Read(Case.Written), NewBytes);
    EXPECT_EQ(TreeOf(Folder), Expected) << "a link replaced, or a temporary left behind";
    if (Case.Exists) {
        EXPECT_EQ(Status(Case.Written).st_mode, Mode);
    }
    // The folder that the rename changed is the target's.
    const struct stat TargetFolder = Status(fs::path(Case.Written).parent_path());
    ASSERT_EQ(Syncs.size(), 1u);
    EXPECT_EQ(Syncs[0].Device, TargetFolder.st_dev);
    EXPECT_EQ(Syncs[0].Inode, TargetFolder.st_ino);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(
        TLinkCase{"IntoAnotherFolder", {{"games/real.txt", "Save.txt"}}, "games/real.txt", true},
        // A relative link counts from its own folder, not from the current one.
        TLinkCase{"ChainOfRelativeLinks",
                  {{"../b/real.txt", "a/hop"}, {"a/hop", "Save.txt"}},
                  "b/real.txt",
                  true},
        TLinkCase{"Absolute", {{"@/games/real.txt", "Save.txt"}}, "games/real.txt", true},
        TLinkCase{"ThroughALinkedFolder",
                  {{"games", "linked"}, {"linked/real.txt", "Save.txt"}},
                  "games/real.txt",
                  true},
        TLinkCase{"Dangling", {{"games/new.txt", "Save.txt"}}, "games/new.txt", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FilesTest, linkThatLeadsToItselfFailsAsOpeningItDoesAndStays)
{
    fs::create_symlink("Save.txt", "Save.txt");
    try {
        WriteFileAtomically("Save.txt", NewBytes);
        ADD_FAILURE() << "written";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Не удаётся открыть для записи файл \"" + FullPath("Save.txt") +
                                   "\": " + SysErrorMessage(ELOOP) + ".");
    }
    EXPECT_EQ(fs::read_symlink("Save.txt"), "Save.txt");
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

// A file made anew gets the default permissions; a replaced one keeps its own, whatever the
// mask of the process. A mode that takes the owner's write away (0400) refuses the save to a
// player, as a file he may not write must stay; root writes past it, and replaces the file too.
TEST_F(FilesTest, replacedFileKeepsItsPermissionBits)
{
    const mode_t Mask = umask(022);
    WriteFileAtomically("Save.txt", OldBytes);
    EXPECT_EQ(Status("Save.txt").st_mode & 07777, 0644u);
    for (const mode_t Mode : {0600, 0640, 0604, 0666, 0777, 0400, 02750}) {
        ASSERT_EQ(chmod("Save.txt", Mode), 0);
        const ino_t Old = Status("Save.txt").st_ino;
        const std::string Before = Read("Save.txt");
        const bool MayWrite = access("Save.txt", W_OK) == 0;
        try {
            WriteFileAtomically("Save.txt", NewBytes);
            EXPECT_TRUE(MayWrite) << std::oct << Mode
                                  << ": a file the process may not write was written";
            EXPECT_EQ(Read("Save.txt"), NewBytes);
            EXPECT_NE(Status("Save.txt").st_ino, Old) << "replaced, not written in place";
        } catch (const EFOpenError& E) {
            EXPECT_FALSE(MayWrite) << std::oct << Mode << ": " << E.Message();
            EXPECT_EQ(E.Message(), "Не удаётся открыть для записи файл \"" + FullPath("Save.txt") +
                                       "\": " + SysErrorMessage(EACCES) + ".");
            EXPECT_EQ(Read("Save.txt"), Before);
            EXPECT_EQ(Status("Save.txt").st_ino, Old) << "refused, yet replaced";
        }
        EXPECT_EQ(Status("Save.txt").st_mode & 07777, Mode) << std::oct << Mode;
    }
    umask(Mask);
}

// Root may give the new file any owner and group, so a file of another owner or group is
// replaced, not written in place, and keeps both.
TEST_F(FilesTest, replacedFileKeepsItsOwnerAndGroupWhereTheProcessMayGiveThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    const passwd* Nobody = getpwnam("nobody");
    ASSERT_NE(Nobody, nullptr);
    const struct
    {
        const char* Name;
        uid_t Owner;
        gid_t Group;
    } Cases[] = {{"another owner and group", Nobody->pw_uid, Nobody->pw_gid},
                 {"another owner", Nobody->pw_uid, getegid()},
                 {"another group", geteuid(), Nobody->pw_gid}};
    for (const auto& Case : Cases) {
        Write("Save.txt", OldBytes);
        ASSERT_EQ(chown("Save.txt", Case.Owner, Case.Group), 0);
        ASSERT_EQ(chmod("Save.txt", 0640), 0);
        const ino_t Old = Status("Save.txt").st_ino;
        WriteFileAtomically("Save.txt", NewBytes);
        EXPECT_EQ(Read("Save.txt"), NewBytes) << Case.Name;
        EXPECT_NE(Status("Save.txt").st_ino, Old) << Case.Name << ": written in place";
        EXPECT_EQ(Status("Save.txt").st_uid, Case.Owner) << Case.Name;
        EXPECT_EQ(Status("Save.txt").st_gid, Case.Group) << Case.Name;
        EXPECT_EQ(Status("Save.txt").st_mode & 07777, 0640u) << Case.Name;
        EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << Case.Name;
    }
}

// Until the folder is flushed, the rename may be lost in a power cut; the flush comes once the
// name holds the new bytes.
TEST_F(FilesTest, folderIsFlushedAfterTheRename)
{
    for (const bool Existed : {false, true}) {
        if (Existed)
            Write("Save.txt", OldBytes);
        FolderSyncs::Watch("Save.txt");
        WriteFileAtomically("Save.txt", NewBytes);
        const auto Syncs = FolderSyncs::Stop();
        ASSERT_EQ(Syncs.size(), 1u) << (Existed ? "replaced" : "made anew");
        EXPECT_EQ(Syncs[0].Inode, Status(".").st_ino);
        EXPECT_EQ(Syncs[0].Watched, NewBytes);
    }
}

} // namespace
