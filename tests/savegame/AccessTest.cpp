// What a save keeps of a file's extended attributes, and where it writes in place rather than
// give the file other access than it had: told apart by the file's identity.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "AccessLists.h"
#include "Child.h"
#include "FileFolder.h"
#include "RefusedAttributes.h"
#include "platform/Files.h"

namespace {

const std::string OldBytes = "the old game";
const std::string NewBytes = "the new game, longer than the old";

const char* const Acl = "system.posix_acl_access";
const char* const DefaultAcl = "system.posix_acl_default";

// Every extended attribute of a file and its value.
std::map<std::string, std::string> AttributeMap(const char* File)
{
    std::map<std::string, std::string> Result;
    char Names[4096];
    const ssize_t Size = llistxattr(File, Names, sizeof Names);
    EXPECT_GE(Size, 0) << File << ": " << std::strerror(errno);
    for (ssize_t At = 0; At < Size; At += static_cast<ssize_t>(std::strlen(Names + At)) + 1) {
        char Value[4096];
        const ssize_t Length = lgetxattr(File, Names + At, Value, sizeof Value);
        EXPECT_GE(Length, 0) << Names + At;
        Result[Names + At] = std::string(Value, static_cast<std::size_t>(Length < 0 ? 0 : Length));
    }
    return Result;
}

class AccessTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        FMask = umask(022);
        Write("Save.txt", OldBytes);
    }
    void TearDown() override
    {
        RefusedAttributes::Refuse(false);
        RefusedAttributes::RefuseRemoval(false);
        RefusedAttributes::RefuseModeChange(false);
        RefusedAttributes::RefuseReading({});
        umask(FMask);
        FilesTest::TearDown();
    }
    // Sets an attribute of File, or says why the test's file system cannot hold it.
    static std::string Set(const char* File, const char* Name, const std::string& Value)
    {
        if (setxattr(File, Name, Value.data(), Value.size(), 0) == 0)
            return {};
        return std::string("the test folder's file system keeps no ") + Name + ": " +
               std::strerror(errno);
    }

private:
    mode_t FMask = 022;
};

// Each attribute is carried over, whichever place it has in the list, an empty value too, and
// the player's own with the access list among them.
TEST_F(AccessTest, replacedFileKeepsEveryAttributeThatCarriesAccessAndThePlayersOwn)
{
    ASSERT_EQ(chmod("Save.txt", 0640), 0);
    const struct
    {
        const char* Name;
        std::string Value;
    } Attributes[] = {{"user.rovella.first", "the player's note"},
                      {Acl, AccessList(AnotherUser())},
                      {"user.rovella.empty", ""},
                      {"user.rovella.last", std::string("\0\1\2", 3)}};
    for (const auto& Attribute : Attributes)
        if (const std::string Why = Set("Save.txt", Attribute.Name, Attribute.Value); !Why.empty())
            GTEST_SKIP() << Why;
    const struct stat Before = Status("Save.txt");
    const auto Kept = AttributeMap("Save.txt");
    for (const auto& Attribute : Attributes)
        ASSERT_EQ(Kept.count(Attribute.Name), 1u) << Attribute.Name;

    WriteFileAtomically("Save.txt", NewBytes);

    EXPECT_EQ(Read("Save.txt"), NewBytes);
    EXPECT_NE(Status("Save.txt").st_ino, Before.st_ino) << "written in place, not replaced";
    EXPECT_EQ(AttributeMap("Save.txt"), Kept);
    EXPECT_EQ(Status("Save.txt").st_mode, Before.st_mode);
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"});
}

// A player may write a file of his own whose group he is not in, but could not give that group
// to a new file: the save writes in place, and the file keeps its group.
TEST_F(AccessTest, fileOfAGroupThePlayerIsNotInIsWrittenInPlace)
{
    const passwd* Nobody = getpwnam("nobody");
    if (geteuid() != 0 || !Nobody)
        GTEST_SKIP() << "a change of user needs root, and a user nobody to play";
    ASSERT_NE(Nobody->pw_gid, 0u);
    ASSERT_EQ(chmod(Folder.c_str(), 0777), 0);
    ASSERT_EQ(chown("Save.txt", Nobody->pw_uid, 0), 0);
    ASSERT_EQ(chmod("Save.txt", 0640), 0);
    const struct stat Before = Status("Save.txt");
    const int Result = InChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(Nobody->pw_gid) != 0 ||
            setuid(Nobody->pw_uid) != 0)
            return 3;
        WriteFileAtomically("Save.txt", NewBytes);
        return 0;
    });
    EXPECT_TRUE(ExitedWith(Result, 0)) << Result;
    EXPECT_EQ(Read("Save.txt"), NewBytes);
    const struct stat After = Status("Save.txt");
    EXPECT_EQ(After.st_ino, Before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(After.st_uid, Nobody->pw_uid);
    EXPECT_EQ(After.st_gid, 0u);
    EXPECT_EQ(After.st_mode, Before.st_mode);
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
}

// What the system refuses of the access a new file must be given.
enum class TRefusal
{
    Nothing,
    Removal,
    ModeChange
};

struct TAccessCase
{
    const char* Name;
    bool ListInheritable; // the folder gives new files a default list
    TRefusal Refused;
    bool InPlace; // else replaced
};

void PrintTo(const TAccessCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class GivenAccessTest : public AccessTest, public ::testing::WithParamInterface<TAccessCase>
{
};

// A new file that cannot be given the old one's access exactly would make the save more open, or
// less, than the file was: the save then writes the old file in place.
TEST_P(GivenAccessTest, saveReplacesTheFileOnlyWhereItsAccessCanBeGivenExactly)
{
    const TAccessCase& Case = GetParam();
    ASSERT_EQ(chmod("Save.txt", 0604), 0);
    if (Case.ListInheritable)
        if (const std::string Why = Set(".", DefaultAcl, AccessList(AnotherUser())); !Why.empty())
            GTEST_SKIP() << Why;
    const struct stat Before = Status("Save.txt");
    const auto Kept = AttributeMap("Save.txt");

    RefusedAttributes::RefuseRemoval(Case.Refused == TRefusal::Removal);
    RefusedAttributes::RefuseModeChange(Case.Refused == TRefusal::ModeChange);
    WriteFileAtomically("Save.txt", NewBytes);
    RefusedAttributes::RefuseRemoval(false);
    RefusedAttributes::RefuseModeChange(false);

    EXPECT_EQ(Read("Save.txt"), NewBytes);
    EXPECT_EQ(Status("Save.txt").st_ino == Before.st_ino, Case.InPlace)
        << (Case.InPlace ? "replaced, not written in place" : "written in place, not replaced");
    EXPECT_EQ(AttributeMap("Save.txt"), Kept);
    EXPECT_EQ(Status("Save.txt").st_mode, Before.st_mode);
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Access, GivenAccessTest,
    ::testing::Values(TAccessCase{"PlainFile", false, TRefusal::Nothing, false},
                      TAccessCase{"InheritedListRemoved", true, TRefusal::Nothing, false},
                      TAccessCase{"InheritedListThatCannotBeRemoved", true, TRefusal::Removal,
                                  true},
                      TAccessCase{"ModeThatCannotBeGiven", false, TRefusal::ModeChange, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TUnreadableCase
{
    const char* Name;
    const char* Attribute; // of the old file, which cannot be read
    bool InPlace;          // else replaced
};

void PrintTo(const TUnreadableCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class UnreadableAttributeTest : public AccessTest,
                                public ::testing::WithParamInterface<TUnreadableCase>
{
};

// An access attribute of the old file that cannot be read cannot be given to a new one either:
// the save writes in place, and the file keeps it. One of the player's own is left behind, as
// one the new file refuses would be.
TEST_P(UnreadableAttributeTest, accessThatCannotBeReadIsKeptByWritingInPlace)
{
    const TUnreadableCase& Case = GetParam();
    ASSERT_EQ(chmod("Save.txt", 0640), 0);
    for (const auto& [Name, Value] :
         {std::pair<const char*, std::string>{Acl, AccessList(AnotherUser())},
          {"user.rovella.note", "the player's note"}})
        if (const std::string Why = Set("Save.txt", Name, Value); !Why.empty())
            GTEST_SKIP() << Why;
    const struct stat Before = Status("Save.txt");
    auto Kept = AttributeMap("Save.txt");

    RefusedAttributes::RefuseReading(Case.Attribute, Before.st_dev, Before.st_ino);
    WriteFileAtomically("Save.txt", NewBytes);
    RefusedAttributes::RefuseReading({});

    EXPECT_EQ(Read("Save.txt"), NewBytes);
    EXPECT_EQ(Status("Save.txt").st_ino == Before.st_ino, Case.InPlace)
        << (Case.InPlace ? "replaced, not written in place" : "written in place, not replaced");
    if (!Case.InPlace)
        Kept.erase(Case.Attribute);
    EXPECT_EQ(AttributeMap("Save.txt"), Kept);
    EXPECT_EQ(Status("Save.txt").st_mode, Before.st_mode);
    EXPECT_EQ(Names(), std::set<std::string>{"Save.txt"}) << "a temporary left behind";
}

INSTANTIATE_TEST_SUITE_P(Unreadable, UnreadableAttributeTest,
                         ::testing::Values(TUnreadableCase{"AccessList", Acl, true},
                                           TUnreadableCase{"PlayersOwn", "user.rovella.note",
                                                           false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
