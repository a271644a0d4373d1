// A fresh, empty current folder for each test of the file functions, and ways to fill it and
// look at it.
#pragma once

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/TemporaryFolder.h"
#include "support/Utf8Path.h"

class FilesTest : public ::testing::Test
{
public:
    static void Write(const std::filesystem::path& Name, const std::string& Bytes)
    {
        std::ofstream(Name, std::ios::binary) << Bytes;
    }
    static std::string Read(const std::filesystem::path& Name)
    {
        std::ifstream In(Name, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), {}};
    }

protected:
    void SetUp() override
    {
        Folder = MakeTemporaryFolder("rovella-files-");
        ASSERT_FALSE(Folder.empty());
        FPrevious = std::filesystem::current_path();
        std::filesystem::current_path(Folder);
    }
    void TearDown() override
    {
        std::error_code Ignored;
        std::filesystem::current_path(FPrevious, Ignored);
#ifdef _WIN32
        // A test may have made a file read-only, which Windows does not remove.
        for (auto Entry = std::filesystem::recursive_directory_iterator(Folder, Ignored);
             Entry != std::filesystem::recursive_directory_iterator(); Entry.increment(Ignored))
            std::filesystem::permissions(Entry->path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, Ignored);
#else
        // A test may have taken away the right to change the folder or to list a folder in it.
        for (auto Entry = std::filesystem::recursive_directory_iterator(Folder, Ignored);
             Entry != std::filesystem::recursive_directory_iterator(); Entry.increment(Ignored))
            if (Entry->is_directory(Ignored) && !Entry->is_symlink(Ignored))
                chmod(Entry->path().c_str(), 0700);
        chmod(Folder.c_str(), 0700);
#endif
        std::filesystem::remove_all(Folder, Ignored);
    }

#ifndef _WIN32
    // The file's own status, not that of a file a link points to.
    static struct stat Status(const std::filesystem::path& Name)
    {
        struct stat Result
        {
        };
        EXPECT_EQ(lstat(Name.c_str(), &Result), 0) << Name;
        return Result;
    }
#endif
    // The names in a folder of the test's, the test's own by default: a temporary left behind
    // shows here.
    std::set<std::string> Names(const std::filesystem::path& In = {}) const
    {
        std::set<std::string> Result;
        for (const auto& Entry : std::filesystem::directory_iterator(Folder / In))
            Result.insert(Utf8FromPath(Entry.path().filename()));
        return Result;
    }
    // Name (UTF-8) in the test's folder, as ExpandFileName gives it: normal, with the system's
    // separators.
    std::string FullPath(const std::string& Name) const
    {
        return Utf8FromPath((Folder / PathFromUtf8(Name)).lexically_normal());
    }

    std::filesystem::path Folder;

private:
    std::filesystem::path FPrevious;
};
