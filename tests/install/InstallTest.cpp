// The installed tree: every file in its place and nothing else, and a menu entry and AppStream
// description that the freedesktop and AppStream validators accept.
#include <sys/stat.h>

#include "InstalledGame.h"

namespace {

// Holds the tree that InstalledGame put into its scratch prefix against the sources and the
// build's install settings. One table, ExpectedFiles, is used in both directions: one test checks
// each entry on disk, another demands that the files on disk are exactly the entries, so a newly
// installed file needs a new entry. The other tests look inside single files: the ELF and script
// headers, the gzip headers, and the desktop and metainfo texts, which also go to external
// validators where the build found them.
const fs::path Source = ROVELLA_SOURCE_DIR;
const std::string Id = APP_ID;

struct TInstalledFile
{
    std::string Path; // relative to the prefix
    // Empty for the program, the launcher and the two gzipped files, whose contents have tests of
    // their own.
    fs::path SameAs;  // the source file it must equal, or empty
    bool Executable;
};

std::vector<TInstalledFile> ExpectedFiles()
{
    const std::string Data = INSTALL_DATADIR;
    std::vector<TInstalledFile> Files = {
        {std::string(INSTALL_GAMESDIR) + "/rovella", {}, true},
        {std::string(INSTALL_LIBEXECDIR) + "/rovella/rovella", {}, true},
        {Data + "/applications/" + Id + ".desktop", Source / "resources" / (Id + ".desktop"),
         false},
        {Data + "/metainfo/" + Id + ".metainfo.xml", Source / "resources" / (Id + ".metainfo.xml"),
         false},
        {std::string(INSTALL_MANDIR) + "/man6/rovella.6.gz", {}, false},
        {Data + "/doc/rovella/copyright", Source / "packaging" / "debian" / "copyright", false},
        {Data + "/doc/rovella/changelog.gz", {}, false},
    };
    for (int Colour = 1; Colour <= 7; ++Colour) {
        const std::string Name = std::to_string(Colour) + ".bmp";
        Files.push_back({Data + "/rovella/Bitmaps/" + Name, Source / "Bitmaps" / Name, false});
    }
    for (const std::string Size : {"16", "24", "32", "48", "64", "128", "256"})
        Files.push_back({Data + "/icons/hicolor/" + Size + "x" + Size + "/apps/" + Id + ".png",
                         Source / "resources" / "icons" / Size / "rovella.png", false});
    return Files;
}

bool IsExecutable(const fs::path& File)
{
    // Only the owner's bit counts, and status follows links, so for a link it is the target's mode
    // that is tested.
    return (fs::status(File).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

} // namespace

class InstalledFiles : public InstalledGame
{
};

TEST_F(InstalledFiles, everyFileIsInItsPlace)
{
    for (const TInstalledFile& File : ExpectedFiles()) {
        SCOPED_TRACE(File.Path);
        const fs::path Installed = Prefix / File.Path;
        // Fatal, because the checks below need a file to look at; the first missing entry
        // therefore ends the test.
        ASSERT_TRUE(fs::is_regular_file(Installed));
        EXPECT_EQ(IsExecutable(Installed), File.Executable);
        if (!File.SameAs.empty()) {
            // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files, some
            // of them binary.
            EXPECT_TRUE(ReadText(Installed) == ReadText(File.SameAs)) << "differs from the source";
        }
    }
}

TEST_F(InstalledFiles, nothingElseIsInstalled)
{
    std::set<std::string> Expected;
    for (const TInstalledFile& File : ExpectedFiles())
        Expected.insert(File.Path);
    EXPECT_EQ(FilesUnder(Prefix), Expected);
}

TEST_F(InstalledFiles, programIsTheBuiltExecutableAndTheLauncherIsAFilledInScript)
{
    const std::string Program = ReadText(InstalledProgram());
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
    // the E of ELF is one.
    EXPECT_EQ(Program.substr(0, 4), "\x7f"
                                    "ELF");
    const std::string Script = ReadText(InstalledLauncher());
    EXPECT_EQ(Script.substr(0, 10), "#!/bin/sh\n");
    // Any @ at all fails this, so the script cannot contain "$@" or an @ in a comment either.
    EXPECT_EQ(Script.find('@'), std::string::npos) << "a placeholder was left in the launcher";
}

// Gzipped without a name or a time stamp, so that the same sources give the same package.
TEST_F(InstalledFiles, manualPageAndReleaseNotesAreTheirSourcesGzippedReproducibly)
{
    const std::pair<fs::path, fs::path> Files[] = {
        {Prefix / INSTALL_MANDIR / "man6" / "rovella.6.gz", Source / "docs" / "rovella.6"},
        {Data("doc/rovella/changelog.gz"), Source / "packaging" / "changelog"},
    };
    for (const auto& [Installed, Original] : Files) {
        SCOPED_TRACE(Installed.string());
        const std::string Bytes = ReadText(Installed);
        // Ten bytes is the fixed part of a gzip header. Without this check a shorter file would
        // make the indexing below run past its end.
        ASSERT_GE(Bytes.size(), 10u);
        EXPECT_EQ(Bytes.substr(0, 3), "\x1f\x8b\x08") << "not gzip";
        // Bit 3 of the flag byte says that a file name follows the header.
        EXPECT_EQ(Bytes[3] & 0x08, 0) << "the original file name is stored";
        // Bytes 4 to 7 hold the modification time. The expected value is built by count, since a
        // literal of null characters would convert to an empty string.
        EXPECT_EQ(Bytes.substr(4, 4), std::string(4, '\0')) << "a time stamp is stored";
        const TRunResult Unpacked = RunToEnd({"gzip", "-dc", Installed.string()});
        EXPECT_EQ(Unpacked.ExitCode, 0);
        // Output holds standard error too, so a warning from gzip would also make the texts
        // differ.
        EXPECT_TRUE(Unpacked.Output == ReadText(Original)) << "differs from the source";
    }
}

TEST_F(InstalledFiles, desktopEntryPassesDesktopFileValidate)
{
    const fs::path Entry = Data("applications/" + Id + ".desktop");
    // Lines are sought with a newline on both sides, so that only a whole line matches:
    // "Exec=rovella --x" would not pass for "Exec=rovella".
    const std::string Text = ReadText(Entry);
    // English for the desktop at large, the game's own Russian name for a Russian desktop.
    for (const std::string Line : {"Type=Application", "Name=Rovella", "Name[ru]=Ровелла",
                                   "Categories=Game;BoardGame;", "Exec=rovella", "Terminal=false"})
        EXPECT_NE(Text.find("\n" + Line + "\n"), std::string::npos) << Line;
    // The icon is looked up by the name it has in the hicolor theme.
    EXPECT_NE(Text.find("\nIcon=" + Id + "\n"), std::string::npos);

    // The text checks come first, so they count even where the validator is missing and the rest
    // is skipped.
    const std::string Validator = FoundTool(DESKTOP_FILE_VALIDATE);
    if (Validator.empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    const TRunResult Result = RunToEnd({Validator, Entry.string()});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Output;
    EXPECT_EQ(Result.Output, "") << "warnings count too";
}

TEST_F(InstalledFiles, metainfoPassesAppstreamValidate)
{
    const fs::path Metainfo = Data("metainfo/" + Id + ".metainfo.xml");
    const std::string Text = ReadText(Metainfo);
    EXPECT_NE(Text.find("<id>" + Id + "</id>"), std::string::npos);
    EXPECT_NE(Text.find("<launchable type=\"desktop-id\">" + Id + ".desktop</launchable>"),
              std::string::npos);

    const std::string Validator = FoundTool(APPSTREAMCLI);
    if (Validator.empty())
        GTEST_SKIP() << "appstreamcli is not installed (package appstream)";
    const TRunResult Result = RunToEnd(
        {Validator, "validate", "--pedantic", "--no-net", "--no-color", Metainfo.string()});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Output;
    // Not even an info or a pedantic note.
    const std::string Report = "\n" + Result.Output;
    // The codes count only at the start of a line; the newline put in front of the report lets its
    // first line match as well.
    for (const char* Issue : {"\nE: ", "\nW: ", "\nI: ", "\nP: "})
        EXPECT_EQ(Report.find(Issue), std::string::npos) << Result.Output;
}
