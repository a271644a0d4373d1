// The committed pictures are exactly what tools/make_pictures writes today.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureFiles.h"

namespace fs = std::filesystem;

namespace {

// Every file the generator writes, relative to the root it is given.
const std::vector<std::string> GeneratedFiles = {
    "Bitmaps/1.bmp",
    "Bitmaps/2.bmp",
    "Bitmaps/3.bmp",
    "Bitmaps/4.bmp",
    "Bitmaps/5.bmp",
    "Bitmaps/6.bmp",
    "Bitmaps/7.bmp",
    "resources/Board.bmp",
    "resources/icons/16/rovella.png",
    "resources/icons/24/rovella.png",
    "resources/icons/32/rovella.png",
    "resources/icons/48/rovella.png",
    "resources/icons/64/rovella.png",
    "resources/icons/128/rovella.png",
    "resources/icons/192/rovella.png",
    "resources/icons/256/rovella.png",
    "resources/icons/512/rovella.png",
    "resources/rovella.ico",
};

// Every test gets a new, empty folder of its own, so what it finds there comes from its own run of
// the generator.
class GeneratorOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string Template = (fs::temp_directory_path() / "rovella-pictures-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer. Scratch is set only once the folder exists; a failure here keeps the test body
        // from running.
        ASSERT_NE(mkdtemp(Template.data()), nullptr);
        Scratch = Template;
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failed deletion there instead of throwing, so
        // clean-up cannot fail a test.
        std::error_code Ignored;
        fs::remove_all(Scratch, Ignored);
    }

    int RunGenerator(const fs::path& Root)
    {
        // The quotes keep a path with spaces as one argument to the shell.
        const std::string Command = std::string("'") + MAKE_PICTURES + "' '" + Root.string() + "'";
        return std::system(Command.c_str());
    }

    fs::path Scratch;
};

} // namespace

TEST_F(GeneratorOutput, committedPicturesEqualAFreshRunByteForByte)
{
    ASSERT_EQ(RunGenerator(Scratch), 0);
    for (const std::string& File : GeneratedFiles) {
        SCOPED_TRACE(File);
        const fs::path Committed = fs::path(ROVELLA_SOURCE_DIR) / File;
        // A missing file ends the test here, before ReadBytes would throw on it. A file that
        // merely differs is recorded and the loop goes on to the next.
        ASSERT_TRUE(fs::exists(Committed))
            << "not committed; run `cmake --build BUILD --target pictures`";
        EXPECT_TRUE(ReadBytes(Scratch / File) == ReadBytes(Committed))
            << "differs from the generator's output; run `cmake --build BUILD --target pictures`";
    }
}

TEST_F(GeneratorOutput, writesNothingElse)
{
    ASSERT_EQ(RunGenerator(Scratch), 0);
    std::vector<std::string> Written;
    // Folders are passed over, and names are taken relative to Scratch with forward slashes, to
    // match the spelling in GeneratedFiles.
    for (const auto& Entry : fs::recursive_directory_iterator(Scratch))
        if (Entry.is_regular_file())
            Written.push_back(fs::relative(Entry.path(), Scratch).generic_string());
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    // Equality then catches a missing file as well as an extra one.
    std::sort(Written.begin(), Written.end());
    std::vector<std::string> Expected = GeneratedFiles;
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Written, Expected);
}

TEST_F(GeneratorOutput, refusesToRunWithoutAnOutputFolder)
{
    // Started in the scratch folder, so that a generator that fell back on the current folder
    // would show up there.
    const std::string Command =
        "cd '" + Scratch.string() + "' && '" + std::string(MAKE_PICTURES) + "' 2>/dev/null";
    EXPECT_NE(std::system(Command.c_str()), 0);
    EXPECT_TRUE(fs::is_empty(Scratch));
}
