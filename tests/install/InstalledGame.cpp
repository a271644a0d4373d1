// The install into a scratch prefix that the install tests share.
#include "InstalledGame.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

// Installs the build with cmake once per test suite into a new temporary folder and keeps the
// outcome in static members shared by the suite's tests. SetUpTestSuite only records a failure;
// SetUp then reports it in each test, and TearDownTestSuite removes the folder.
fs::path InstalledGame::Scratch;
fs::path InstalledGame::Prefix;
TRunResult InstalledGame::Installed;

void InstalledGame::SetUpTestSuite()
{
    std::string Template = (fs::temp_directory_path() / "rovella-install-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string.
    if (!mkdtemp(Template.data())) {
        Installed = {-1, "cannot make a scratch folder"};
        return;
    }
    // Canonical, so that it compares equal to what /proc reports of a process.
    Scratch = fs::canonical(Template);
    Prefix = Scratch / "prefix";
    Installed =
        RunToEnd({CMAKE_PROGRAM, "--install", ROVELLA_BUILD_DIR, "--prefix", Prefix.string()});
}

void InstalledGame::TearDownTestSuite()
{
    std::error_code Ignored;
    // Scratch is still empty when mkdtemp failed.
    if (!Scratch.empty())
        fs::remove_all(Scratch, Ignored);
}

void InstalledGame::SetUp()
{
    ASSERT_EQ(Installed.ExitCode, 0) << "cmake --install failed:\n" << Installed.Output;
}

std::set<std::string> InstalledGame::FilesUnder(const fs::path& Folder)
{
    std::set<std::string> Files;
    // is_directory follows links, so without the second condition a link to a folder would be
    // passed over.
    for (const auto& Entry : fs::recursive_directory_iterator(Folder))
        if (!Entry.is_directory() || Entry.is_symlink())
            Files.insert(fs::relative(Entry.path(), Folder).generic_string());
    return Files;
}

std::string FoundTool(const char* Path)
{
    // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing.
    const std::string Tool = Path;
    return Tool.empty() || Tool.find("NOTFOUND") != std::string::npos ? std::string() : Tool;
}

std::string ReadText(const fs::path& File)
{
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}
