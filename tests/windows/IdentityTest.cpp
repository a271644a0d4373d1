// What Windows reads of the game's program file: its version and names, the manifest's promises,
// the icon's sizes and the marks in its header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32.h"

#include "Version.h"

namespace {

// The empty wide literal joins with the macro into one wide string, as the W functions need. This
// works only while ROVELLA_PROGRAM is a string literal.
const wchar_t* const Program = L"" ROVELLA_PROGRAM;

// A text of the version resource, as Explorer's details show it.
std::wstring VersionText(const std::vector<BYTE>& Info, const wchar_t* Name)
{
    // The translation block is an array of such pairs; the first one is used. Both queries hand
    // out pointers into Info, which therefore has to outlive them.
    struct TTranslation
    {
        WORD Language, CodePage;
    }* Translations = nullptr;
    UINT Size = 0;
    // A missing or too short block gives a text in brackets, so the caller's comparison fails with
    // a readable reason.
    if (!VerQueryValueW(Info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&Translations), &Size) ||
        Size < sizeof *Translations)
        return L"(no translation)";
    wchar_t Path[128];
    // The table of texts is named by language and code page, four hexadecimal digits each: 0x0409
    // and 0x04b0 would give \StringFileInfo\040904b0\ProductName.
    swprintf(Path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", Translations->Language,
             Translations->CodePage, Name);
    wchar_t* Text = nullptr;
    if (!VerQueryValueW(Info.data(), Path, reinterpret_cast<void**>(&Text), &Size))
        return L"(none)";
    return Text;
}

std::string Narrow(const std::wstring& Text)
{
    // The first call only measures. With the length -1 the count includes the closing zero, which
    // pop_back removes below: "Ровелла" measures 15 bytes and ends as 14.
    std::string Out(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, nullptr,
                                                            0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, Out.data(), static_cast<int>(Out.size()),
                        nullptr, nullptr);
    Out.pop_back();
    return Out;
}

class ProgramFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loaded as data, the program is mapped without running its code or loading the libraries
        // it needs.
        Module = LoadLibraryExW(Program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(Module) << "cannot read " << Narrow(Program);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed assertion in SetUp, when Module is still
        // null.
        if (Module)
            FreeLibrary(Module);
    }
    // Copies the resource by its size, so zero bytes inside it are kept, as the binary icon
    // directory needs. A resource that is not found gives an empty string, which the callers check
    // first.
    std::string Resource(const wchar_t* Type, const wchar_t* Name) const
    {
        const HRSRC Found = FindResourceW(Module, Name, Type);
        if (!Found)
            return {};
        const auto* Data = static_cast<const char*>(LockResource(LoadResource(Module, Found)));
        return std::string(Data, SizeofResource(Module, Found));
    }
    HMODULE Module = nullptr;
};

TEST(ProgramVersion, namesTheGameItsVersionMakersAndLicence)
{
    DWORD Ignored = 0;
    const DWORD Size = GetFileVersionInfoSizeW(Program, &Ignored);
    ASSERT_GT(Size, 0u);
    // Fixed, below, points into this buffer and is valid only as long as it is.
    std::vector<BYTE> Info(Size);
    ASSERT_TRUE(GetFileVersionInfoW(Program, 0, Size, Info.data()));

    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Length = 0;
    ASSERT_TRUE(VerQueryValueW(Info.data(), L"\\", reinterpret_cast<void**>(&Fixed), &Length));
    // MAKELONG takes the low word first, so the major number lands in the high word: 1.2 becomes
    // 0x00010002.
    EXPECT_EQ(Fixed->dwProductVersionMS, MAKELONG(ROVELLA_VERSION_MINOR, ROVELLA_VERSION_MAJOR));
    EXPECT_EQ(Fixed->dwFileVersionMS, MAKELONG(ROVELLA_VERSION_MINOR, ROVELLA_VERSION_MAJOR));
    // The third number too: Explorer shows 1.0.1 as 1.0.0.0 without it.
    EXPECT_EQ(Fixed->dwProductVersionLS, MAKELONG(0, ROVELLA_VERSION_PATCH));
    EXPECT_EQ(Fixed->dwFileVersionLS, MAKELONG(0, ROVELLA_VERSION_PATCH));
    EXPECT_EQ(Fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const struct
    {
        const wchar_t* Name;
        std::string Expected;
    } Texts[] = {
        {L"ProductName", "Ровелла"},
        {L"FileDescription", "Ровелла"},
        {L"ProductVersion", ROVELLA_VERSION_TEXT},
        {L"FileVersion", ROVELLA_VERSION_TEXT},
        {L"CompanyName", "the Rovella developers"},
        {L"LegalCopyright", "© the Rovella developers, лицензия MIT"},
        {L"OriginalFilename", "rovella.exe"},
    };
    for (const auto& Text : Texts)
        EXPECT_EQ(Narrow(VersionText(Info, Text.Name)), Text.Expected) << Narrow(Text.Name);
}

TEST_F(ProgramFile, manifestAsksForTheInvokersRightsPerMonitorDensityAndLongPaths)
{
    const std::string Manifest = Resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    ASSERT_FALSE(Manifest.empty());
    // The parts are searched as exact text, so another order of attributes or other quotes would
    // fail too. Those that begin with ">" leave open which attributes the opening tag has.
    for (const char* Part : {
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
             ">PerMonitorV2, System</dpiAwareness>",
             ">true</dpiAware>",
             ">true</longPathAware>",
             "name=\"Microsoft.Windows.Common-Controls\"",
             // Windows 7, 8, 8.1, and 10 and 11
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
         })
        EXPECT_NE(Manifest.find(Part), std::string::npos) << Part;
}

TEST_F(ProgramFile, iconHasA256PixelImageForExplorersLargeViews)
{
    const HICON Large =
        static_cast<HICON>(LoadImageW(Module, L"MAINICON", IMAGE_ICON, 256, 256, LR_DEFAULTCOLOR));
    ASSERT_TRUE(Large);
    ICONINFO Info{};
    ASSERT_TRUE(GetIconInfo(Large, &Info));
    BITMAP Colour{};
    GetObjectW(Info.hbmColor, sizeof Colour, &Colour);
    EXPECT_EQ(Colour.bmWidth, 256);
    EXPECT_EQ(Colour.bmHeight, 256);
    // GetIconInfo makes new bitmaps that belong to the caller, so they are deleted apart from the
    // icon.
    DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
    DestroyIcon(Large);
    // The directory names the image as it is, not one the system would stretch up to 256.
    const std::string Group = Resource(MAKEINTRESOURCEW(14), L"MAINICON");
    ASSERT_GE(Group.size(), 6u);
    bool Has256 = false;
    // A header of 6 bytes is followed by 14 bytes for each image, starting with width and height.
    // One byte holds at most 255, so 0 stands for 256. With two images the entries start at 6 and
    // 20, and the directory has 34 bytes.
    for (size_t Entry = 6; Entry + 14 <= Group.size(); Entry += 14)
        Has256 = Has256 || (Group[Entry] == 0 && Group[Entry + 1] == 0);
    EXPECT_TRUE(Has256);
}

TEST_F(ProgramFile, isMarkedTerminalServerAware)
{
    // A module loaded as data has flags in the lowest bits of its handle; clearing them gives the
    // address where the file's bytes begin.
    const auto* Base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(Module) & ~3ull);
    const auto* Dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(Base);
    ASSERT_EQ(Dos->e_magic, IMAGE_DOS_SIGNATURE);
    // e_lfanew counts bytes from the start of the file, so it is added to the byte pointer Base,
    // not to Dos.
    const auto* Nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(Base + Dos->e_lfanew);
    EXPECT_TRUE(Nt->OptionalHeader.DllCharacteristics &
                IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE);
}

} // namespace
