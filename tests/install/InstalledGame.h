// The fixture of the install tests: this build installed once per test suite into a scratch
// prefix, with the layout that cmake/Install.cmake gives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Processes.h"

namespace fs = std::filesystem;

class InstalledGame : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Paths below the scratch prefix.
    static fs::path InstalledLauncher() { return Prefix / INSTALL_GAMESDIR / "rovella"; }
    static fs::path InstalledProgram()
    {
        return Prefix / INSTALL_LIBEXECDIR / "rovella" / "rovella";
    }
    static fs::path InstalledPictures() { return Prefix / INSTALL_DATADIR / "rovella" / "Bitmaps"; }
    static fs::path Data(const std::string& Relative)
    {
        return Prefix / INSTALL_DATADIR / Relative;
    }

    // Every file and link below Folder, as paths relative to it.
    static std::set<std::string> FilesUnder(const fs::path& Folder);

    static fs::path Scratch; // a fresh folder of this suite, removed afterwards
    static fs::path Prefix;  // Scratch / "prefix"
    static TRunResult Installed;
};

// A tool the build looked for, or empty when it found none.
std::string FoundTool(const char* Path);

std::string ReadText(const fs::path& File);
