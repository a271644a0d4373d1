# Scenarios of the Windows packages: what the zip holds, the game unpacked from it, and the
# installer's install, second install, upgrade and uninstall, under Wine.
#
# Sourced by run-scenario.sh; each function is one CTest test of the same name.

readonly UninstallKey='Software\Microsoft\Windows\CurrentVersion\Uninstall\Rovella'
readonly ShortcutName='Ровелла.lnk'
# The files of both packages, as the zip names them.
readonly PackageFiles=(Bitmaps/1.bmp Bitmaps/2.bmp Bitmaps/3.bmp Bitmaps/4.bmp Bitmaps/5.bmp
    Bitmaps/6.bmp Bitmaps/7.bmp README.txt rovella.exe)

StartWine()
{
    StartXServer
    StartWinePrefix
}

# Unzipped: the zip's files, in a folder of the scenario's (made on first use).
Unzipped()
{
    local folder=$WorkDir/unzipped
    [[ -d $folder ]] || unzip -q "$ROVELLA_ZIP" -d "$folder" || Fail "unzip could not read $ROVELLA_ZIP"
    echo "$folder"
}

# ExpectFiles FOLDER FILE...: FOLDER holds exactly these files (and the folders they are in).
ExpectFiles()
{
    local folder=$1
    shift
    [[ -d $folder ]] || Fail "there is no folder $folder"
    local got wanted
    got=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    wanted=$(printf '%s\n' "$@" | LC_ALL=C sort)
    [[ $got == "$wanted" ]] || Fail "$folder holds other files than it should:" \
        "$(diff <(echo "$wanted") <(echo "$got") | grep '^[<>]' | tr '\n' ' ')"
}

# ExpectSameAsZip FOLDER: each of the packages' files in FOLDER has the bytes of the zip's.
ExpectSameAsZip()
{
    local zip file
    zip=$(Unzipped)
    for file in "${PackageFiles[@]}"; do
        cmp -s "$zip/$file" "$1/$file" || Fail "$1/$file differs from the zip's"
    done
}

# PeField FILE OFFSET SIZE: an unsigned number of SIZE bytes of the PE header, OFFSET bytes after
# its "PE\0\0" signature.
PeField()
{
    local header
    header=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
    od -An -tu"$3" -j $((header + $2)) -N "$3" "$1" | tr -d ' '
}

# ProgramIconImages PROGRAM: the checksums of the icon images among the program's resources.
ProgramIconImages()
{
    local folder=$WorkDir/icons-$(basename "$1")
    mkdir -p "$folder"
    wrestool -x --raw --type=3 -o "$folder" "$1" || Fail "wrestool could not read the icons of $1"
    md5sum "$folder"/* | cut -d' ' -f1 | LC_ALL=C sort
}

# IconFileImages ICO: the checksums of the images of an icon file, each as the directory at its
# start places it (a count at byte 4, then 16 bytes an image: its size at 8, its offset at 12).
IconFileImages()
{
    local count index
    count=$(od -An -tu2 -j 4 -N 2 "$1" | tr -d ' ')
    for ((index = 0; index < count; index++)); do
        local size offset
        size=$(od -An -tu4 -j $((6 + 16 * index + 8)) -N 4 "$1" | tr -d ' ')
        offset=$(od -An -tu4 -j $((6 + 16 * index + 12)) -N 4 "$1" | tr -d ' ')
        tail -c +$((offset + 1)) "$1" | head -c "$size" | md5sum | cut -d' ' -f1
    done | LC_ALL=C sort
}

# ExpectGameIcon PROGRAM: the program's icons are exactly the images of the game's icon.
ExpectGameIcon()
{
    [[ $(ProgramIconImages "$1") == "$(IconFileImages "$ROVELLA_SOURCE_DIR/resources/rovella.ico")" ]] ||
        Fail "$(basename "$1") does not carry the game's icon"
}

zipHoldsExactlyTheGameItsPicturesAndReadme()
{
    local names
    names=$(unzip -Z1 "$ROVELLA_ZIP") || Fail "unzip could not list $ROVELLA_ZIP"
    # Folders may have entries of their own; only Bitmaps/ is one.
    [[ $(grep '/$' <<<"$names" | grep -vx 'Bitmaps/') == '' ]] ||
        Fail "the zip has folders other than Bitmaps/: $(grep '/$' <<<"$names" | tr '\n' ' ')"
    [[ $(grep -v '/$' <<<"$names" | LC_ALL=C sort) == "$(printf '%s\n' "${PackageFiles[@]}" | LC_ALL=C sort)" ]] ||
        Fail "the zip holds $(grep -v '/$' <<<"$names" | tr '\n' ' ')instead of ${PackageFiles[*]}"

    local zip file
    zip=$(Unzipped)
    for file in "$ROVELLA_SOURCE_DIR"/Bitmaps/{1..7}.bmp; do
        cmp -s "$file" "$zip/Bitmaps/$(basename "$file")" || Fail "Bitmaps/$(basename "$file") is not the game's picture"
    done
    # A 64-bit program (machine 0x8664) of the graphical subsystem (2), which a double click
    # starts without a console window.
    [[ $(head -c 2 "$zip/rovella.exe") == MZ && $(PeField "$zip/rovella.exe" 4 2) == 34404 &&
        $(PeField "$zip/rovella.exe" 92 2) == 2 ]] || Fail "rovella.exe is no 64-bit Windows program with a window"

    # Notepad's form: UTF-8 with a byte-order mark, every line ended by CR LF.
    local readme=$zip/README.txt
    [[ $(head -c 3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] || Fail "README.txt has no UTF-8 byte-order mark"
    ! grep -qv $'\r$' "$readme" || Fail "README.txt has a line break without CR"
    local text licence
    text=$(tr -d '\r' <"$readme")
    licence=$(<"$ROVELLA_SOURCE_DIR/LICENSE")
    local part
    # The loss as the game has it, and the four things a player would not guess, in both languages.
    for part in "Ровелла $ROVELLA_VERSION" "Rovella $ROVELLA_VERSION" 'Как играть' 'How to play' \
        'Save.txt' '%LOCALAPPDATA%\Programs\Rovella' "$licence" \
        'свободных клеток меньше четырёх' 'fewer than four' 'Выбранный шар' 'Nothing marks the' \
        'ничего не спрашивая и' 'without saving' 'начинает новую игру сразу, ничего не спрашивая' \
        'starts a new game at once, without asking' '«Справка» ничего не делает' \
        '"Справка" (Help) does nothing'; do
        [[ $text == *"$part"* ]] || Fail "README.txt does not say: ${part%%$'\n'*}"
    done
}

unzippedGameStartsInCyrillicFolderAndSavesBesideItself()
{
    StartWine
    local folder="$WorkDir/Мои игры/Ровелла $ROVELLA_VERSION"
    mkdir -p "$folder"
    unzip -q "$ROVELLA_ZIP" -d "$folder" || Fail "unzip could not unpack $ROVELLA_ZIP"
    StartGameIn "$folder"
    ExpectPlayableBoard
    ExitGame
    ExpectFiles "$folder" "${PackageFiles[@]}" Save.txt
}

# The installed game's folder as Windows names it, and as this side of Wine does, and its
# shortcut: set by InstallFolderIs, or by InstallSilently when none is set.
InstallDir='' InstallFolder='' Shortcut=''

# InstallFolderIs WINDOWS_PATH: the folder where the scenario expects the game to be installed.
InstallFolderIs()
{
    InstallDir=$1
    InstallFolder=$(UnixPath "$InstallDir")
    Shortcut="$(UnixPath "$(WindowsVariable APPDATA)")/Microsoft/Windows/Start Menu/Programs/$ShortcutName"
}

# InstallSilently [SETUP [ARGUMENT...]]: the installer (this version's by default) run with /S
# ends well; unless InstallFolderIs has said otherwise, the game is expected in the default folder.
InstallSilently()
{
    local setup=${1:-$ROVELLA_SETUP}
    shift $(($# > 0))
    Within $WineBound "the silent install by $(basename "$setup") $*" \
        wine "$setup" /S "$@" >>"$WorkDir/setup.log" 2>&1 </dev/null ||
        Fail "the silent install by $(basename "$setup") failed (log: $WorkDir/setup.log)"
    [[ -n $InstallDir ]] || InstallFolderIs "$(WindowsVariable LOCALAPPDATA)\\Programs\\Rovella"
}

# LinkField NAME: a field of the shortcut as lnkinfo reads it ("Local path", "Working directory").
LinkField()
{
    lnkinfo "$Shortcut" | sed -n "s/^\t$1[[:space:]]*: //p"
}

# EntryValue NAME: a value of the uninstall entry in the user's hive, from the exported key, which
# keeps every character (reg query writes the system's code page).
EntryValue()
{
    EntryText | sed -n "s/^\"$1\"=//p"
}

# EntryText: the whole uninstall entry of the user's hive, in the .reg form.
EntryText()
{
    local status=0
    Within $WineBound "Wine to export the uninstall entry" \
        wine reg export "HKCU\\$UninstallKey" "$WorkDir/entry.reg" /y >"$WorkDir/export.log" 2>&1 ||
        status=$?
    ((status == 0)) || Fail "the uninstall entry $UninstallKey could not be exported from the" \
        "user's hive: wine reg export ended with $status ($(tr '\n' ' ' <"$WorkDir/export.log"))"
    iconv -f UTF-16 -t UTF-8 "$WorkDir/entry.reg" | tr -d '\r'
}

HasEntry()
{
    Within $WineBound "Wine to look for the uninstall entry in $1" \
        wine reg query "$1\\$UninstallKey" /s >/dev/null 2>&1
}

# ExpectEntryValue NAME VALUE: VALUE as the .reg form writes it.
ExpectEntryValue()
{
    [[ $(EntryValue "$1") == "$2" ]] || Fail "the uninstall entry's $1 is $(EntryValue "$1"), not $2"
}

# RegText TEXT: TEXT as a string of the .reg form: in quotes, backslashes and quotes escaped.
RegText()
{
    local text=${1//\\/\\\\}
    echo "\"${text//\"/\\\"}\""
}

silentInstallGivesFolderShortcutAndUninstallEntry()
{
    # Windows starts a program that asks for no more than its caller's rights without the
    # elevation prompt; Wine has none, so the installer's manifest is read instead.
    grep -aq 'requestedExecutionLevel level="asInvoker"' "$ROVELLA_SETUP" ||
        Fail "the installer's manifest asks for more than the player's own rights"
    ExpectGameIcon "$ROVELLA_SETUP"
    StartWine
    InstallSilently
    ExpectFiles "$InstallFolder" "${PackageFiles[@]}" Uninstall.exe
    ExpectSameAsZip "$InstallFolder"
    ExpectGameIcon "$InstallFolder/Uninstall.exe"

    [[ -f $Shortcut ]] || Fail "the Start menu has no shortcut $ShortcutName"
    [[ $(LinkField 'Local path') == "$InstallDir\\rovella.exe" ]] ||
        Fail "the shortcut starts $(LinkField 'Local path'), not $InstallDir\\rovella.exe"
    [[ $(LinkField 'Working directory') == "$InstallDir" ]] ||
        Fail "the shortcut starts the game in $(LinkField 'Working directory'), not $InstallDir"
    [[ $(LinkField 'Icon location') == "$InstallDir\\rovella.exe" ]] ||
        Fail "the shortcut's icon is $(LinkField 'Icon location'), not the game's"

    HasEntry HKCU || Fail "wine reg query finds no $UninstallKey in the user's hive"
    ! HasEntry HKLM || Fail "the install wrote an uninstall entry for all users"
    ExpectEntryValue DisplayName '"Ровелла"'
    ExpectEntryValue DisplayVersion "\"$ROVELLA_VERSION\""
    ExpectEntryValue DisplayIcon "$(RegText "$InstallDir\\rovella.exe,0")"
    ExpectEntryValue InstallLocation "$(RegText "$InstallDir")"
    ExpectEntryValue UninstallString "$(RegText "\"$InstallDir\\Uninstall.exe\"")"
    ExpectEntryValue QuietUninstallString "$(RegText "\"$InstallDir\\Uninstall.exe\" /S")"
    # The size in KiB of what was installed, as the installer adds it up.
    local bytes size
    bytes=$(($(find "$InstallFolder" -type f -printf '%s+')0))
    size=$(EntryValue EstimatedSize)
    [[ $size == dword:* ]] || Fail "the uninstall entry's EstimatedSize is no number: $size"
    (($((16#${size#dword:})) == bytes / 1024)) ||
        Fail "the uninstall entry's EstimatedSize is $((16#${size#dword:})) KiB, not $((bytes / 1024))"
}

installedGameStartsFromShortcutFolderAndSavesThere()
{
    StartWine
    InstallSilently
    GameDir=$InstallFolder
    StartGameFromShortcut "$Shortcut"
    # The picture of an install for the README, while the window is still the active one: the
    # menu bar, the board and the status bar, without the frame that Wine draws itself when no
    # window manager does (its caption buttons come out as letters without the system's symbol
    # font).
    WaitUntil $StartBound "the first three balls to be drawn" ScreenHasBalls 3
    ShootWindow "$E2E_WORK_ROOT/windows-installed.png"
    ExpectPlayableBoard
    [[ ! -e $WorkDir/Save.txt ]] || Fail "the game saved in the folder the shell was started in"
    ExitGame
}

reinstallKeepsTheSaveAndUninstallRemovesAllElse()
{
    StartWine
    InstallSilently
    local save=$ROVELLA_SOURCE_DIR/tests/e2e/saves/AllColours.txt
    cp "$save" "$InstallFolder/Save.txt"
    # Installing again puts back what went missing or was damaged, and leaves the save alone.
    rm "$InstallFolder/Bitmaps/7.bmp"
    : >"$InstallFolder/README.txt"
    InstallSilently
    ExpectFiles "$InstallFolder" "${PackageFiles[@]}" Uninstall.exe Save.txt
    ExpectSameAsZip "$InstallFolder"
    cmp -s "$save" "$InstallFolder/Save.txt" || Fail "the second install changed Save.txt"

    UninstallSilently
    ExpectFiles "$InstallFolder" Save.txt
    [[ ! -e $InstallFolder/Bitmaps ]] || Fail "the uninstaller left the folder Bitmaps"
    cmp -s "$save" "$InstallFolder/Save.txt" || Fail "the uninstaller changed Save.txt"
    [[ ! -e $Shortcut ]] || Fail "the uninstaller left the Start menu's shortcut"
    ! HasEntry HKCU || Fail "the uninstaller left its entry in the user's hive"
}

# UninstallSilently: the installed game's uninstaller, run with /S as the list of installed
# programs runs it, has ended well.
UninstallSilently()
{
    Within $WineBound "the silent uninstall" \
        wine "$InstallFolder/Uninstall.exe" /S >"$WorkDir/uninstall.log" 2>&1 </dev/null ||
        Fail "the silent uninstall failed (log: $WorkDir/uninstall.log)"
    # The uninstaller hands the work over to a copy of itself and ends at once; no game runs, so
    # the prefix's server ends when that copy is done.
    Within $WineBound "the uninstaller's copy of itself to end" wineserver -w
}

# The installer's or the uninstaller's windows; Wine names each window after its program's file.
SetupWindows() { xdotool search --onlyvisible --class "^$1\$" 2>/dev/null; }
SetupWindowOpen() { SetupWindows "$1" >/dev/null; }

# InstalledState: what an install leaves, byte by byte: the files with their checksums, the
# shortcut's, and the uninstall entry.
InstalledState()
{
    (cd "$InstallFolder" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum)
    [[ -e $Shortcut ]] && md5sum "$Shortcut"
    HasEntry HKCU && EntryText
    true
}

# DamageInstall: a change that any install would mend: the file of a ball picture goes missing.
DamageInstall() { rm "$InstallFolder/Bitmaps/7.bmp"; }

# The copy of the uninstaller that does its work, in the temporary folder: a process of this
# scenario's prefix (other builds may be uninstalling at the same time).
NoUninstallerCopy()
{
    local pid
    for pid in $(pgrep -if '\\un\.exe'); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            return 1
    done
    return 0
}

# ExitCodeOf PROGRAM ARGUMENT...: the exit code of a Windows program. The uninstaller gives its own
# only when it runs where it is (the _?= argument), not through a copy of itself.
ExitCodeOf()
{
    local status=0
    Within $WineBound "$(basename "$1") $2 to end" wine "$@" >>"$WorkDir/setup.log" 2>&1 </dev/null ||
        status=$?
    echo "$status"
}

# InstallAndStartGame: the game installed silently, started through its shortcut, and its install
# damaged as DamageInstall does; what the install then is goes into InstalledBefore.
InstalledBefore=''
InstallAndStartGame()
{
    StartWine
    InstallSilently
    GameDir=$InstallFolder
    StartGameFromShortcut "$Shortcut"
    ExpectPlayableBoard
    DamageInstall
    InstalledBefore=$(InstalledState)
}

installAndUninstallRefuseSilentlyWhileTheGameRuns()
{
    InstallAndStartGame
    local before=$InstalledBefore status

    status=$(ExitCodeOf "$ROVELLA_SETUP" /S)
    ((status == 2)) || Fail "the silent install ended with $status, not 2, while the game ran"
    [[ $(InstalledState) == "$before" ]] || Fail "the refused install changed the installed game"

    # As the list of installed programs runs it: the uninstaller hands the work to a copy of
    # itself and ends at once, so its exit code says nothing; the copy refuses.
    ExitCodeOf "$InstallFolder/Uninstall.exe" /S >/dev/null
    WaitUntil $WineBound "the uninstaller's copy to end" NoUninstallerCopy
    [[ $(InstalledState) == "$before" ]] || Fail "the refused uninstall changed the installed game"
    status=$(ExitCodeOf "$InstallFolder/Uninstall.exe" /S "_?=$InstallDir")
    ((status == 2)) || Fail "the silent uninstall ended with $status, not 2, while the game ran"
    [[ $(InstalledState) == "$before" ]] || Fail "the refused uninstall changed the installed game"
    GameRunning || Fail "the game ended during the refused install and uninstall"

    # Once the game has ended, both go on.
    ExitGame
    status=$(ExitCodeOf "$ROVELLA_SETUP" /S)
    ((status == 0)) || Fail "the silent install failed once the game had ended (exit code $status)"
    [[ -f $InstallFolder/Bitmaps/7.bmp ]] || Fail "the install did not mend the installed game"
    status=$(ExitCodeOf "$InstallFolder/Uninstall.exe" /S "_?=$InstallDir")
    ((status == 0)) || Fail "the silent uninstall failed once the game had ended (exit code $status)"
    [[ ! -e $InstallFolder/rovella.exe ]] || Fail "the uninstall left rovella.exe"
}

# StartSetup PROGRAM ARGUMENT...: the installer or the uninstaller started as a double click starts
# it, with its windows' X class in SetupClass and its process in SetupPid, which the clean-up
# ends with the scenario's other helpers.
SetupClass='' SetupPid=''
StartSetup()
{
    SetupClass=$(basename "$1")
    SetupClass=${SetupClass//./\\.}
    wine "$@" >>"$WorkDir/setup.log" 2>&1 </dev/null &
    SetupPid=$!
    Started "$SetupPid"
    HelperPids+=" $SetupPid"
}

# ExpectAskedFirst QUESTION: the program shows one window, its question, before anything else.
AskBox=''
ExpectAskedFirst()
{
    WaitUntil $StartBound "$1" SetupWindowOpen "$SetupClass"
    AskBox=$(SetupWindows "$SetupClass")
    [[ $(wc -l <<<"$AskBox") == 1 ]] || Fail "more than the question opened: $AskBox"
    StillAfter 1000 SetupWindowOpen "$SetupClass" || Fail "the question closed by itself"
}

SetupEnded() { ! Alive "$SetupPid"; }
AnotherSetupWindow() { SetupWindows "$SetupClass" | grep -vqx "$AskBox"; }

installAndUninstallAskToCloseTheRunningGame()
{
    InstallAndStartGame
    local before=$InstalledBefore

    # "Отмена" ends the installer at once, and nothing has changed.
    StartSetup "$ROVELLA_SETUP"
    ExpectAskedFirst "the question to close the game"
    xdotool key Escape
    WaitUntil $StartBound "the installer to end after the refusal" SetupEnded
    wait "$SetupPid" && Fail "the refused installer ended with exit code 0"
    [[ $(InstalledState) == "$before" ]] || Fail "the refused install changed the installed game"

    # The uninstaller asks the same from the copy of itself that does the work.
    StartSetup "$InstallFolder/Uninstall.exe"
    SetupClass='un\.exe'
    ExpectAskedFirst "the question to close the game"
    xdotool key Escape
    WaitUntil $StartBound "the uninstaller to end after the refusal" NoUninstallerCopy
    [[ $(InstalledState) == "$before" ]] || Fail "the refused uninstall changed the installed game"
    GameRunning || Fail "the game ended during the refused install and uninstall"

    # The game closed, "Повтор" goes on to the installer's first page.
    StartSetup "$ROVELLA_SETUP"
    ExpectAskedFirst "the question to close the game"
    # Closed as the close button closes it: the question holds the keyboard meanwhile.
    Within $AnswerBound "taskkill to ask the game to close" wine taskkill /im rovella.exe \
        >>"$WorkDir/setup.log" 2>&1 </dev/null || Fail "taskkill could not ask the game to close"
    WaitUntil $StartBound "the game to end when asked to close" GameEnded
    xdotool windowfocus --sync "$AskBox" key Return
    WaitUntil $StartBound "the installer's first page after the game had ended" AnotherSetupWindow
    # Left there: the cancel and its confirmation end it.
    xdotool key Escape
    WaitUntil $StartBound "the installer to confirm the cancel" \
        eval '[[ $(SetupWindows "$SetupClass" | wc -l) -gt 1 ]]'
    xdotool key Return
    WaitUntil $StartBound "the installer to end after the cancel" SetupEnded
}

# The installer's pages: the first and the last have a picture down their left side, the others
# a white band at the top. WizardWindow is the installer's window, found by WaitForWizard.
WizardWindow=''
WaitForWizard()
{
    WaitUntil $StartBound "the installer's window" SetupWindowOpen "$SetupClass"
    WizardWindow=$(SetupWindows "$SetupClass" | head -n 1)
}

# WizardShowsSidePicture: a pixel in the left part of the page is the picture's dark blue.
WizardShowsSidePicture()
{
    local X Y WIDTH HEIGHT shot=$WorkDir/wizard.png
    read -r X Y WIDTH HEIGHT <<<"$(WindowBox "$WizardWindow")"
    /usr/bin/import -window root -crop "1x1+$((X + 60))+$((Y + 250))" +repage "$shot" 2>/dev/null &&
        [[ $(/usr/bin/convert "$shot" -format '%[fx:b > 0.4 && r < 0.2 && g < 0.2]' info:) == 1 ]]
}
WizardShowsInnerPage() { ! WizardShowsSidePicture; }

# PressOnWizard KEY: the key, to the installer's window.
PressOnWizard() { xdotool windowfocus --sync "$WizardWindow" key "$1"; }

# ExpectLink FIELD VALUE: the shortcut's field, as lnkinfo reads it, is VALUE.
ExpectLink()
{
    [[ $(LinkField "$1") == "$2" ]] || Fail "the shortcut's $1 is $(LinkField "$1"), not $2"
}

# ExpectInstalledInPlace SAVE VERSION: the game of VERSION is installed whole in InstallDir, with
# the save SAVE beside it untouched, and the entry and the shortcut still point there.
ExpectInstalledInPlace()
{
    ExpectFiles "$InstallFolder" "${PackageFiles[@]}" Uninstall.exe Save.txt
    ExpectSameAsZip "$InstallFolder"
    cmp -s "$1" "$InstallFolder/Save.txt" || Fail "the install changed Save.txt"
    ExpectEntryValue DisplayVersion "\"$2\""
    ExpectEntryValue InstallLocation "$(RegText "$InstallDir")"
    ExpectEntryValue UninstallString "$(RegText "\"$InstallDir\\Uninstall.exe\"")"
    ExpectLink 'Local path' "$InstallDir\\rovella.exe"
    ExpectLink 'Working directory' "$InstallDir"
}

upgradeGoesIntoTheInstalledFolderAndKeepsTheSave()
{
    StartWine
    # The older version, in a folder the player chose, and a game saved there. The folder's name
    # is Latin: Wine writes a shortcut's path in the ANSI code page, which has no Cyrillic unless
    # the locale is Russian, and the shell then finds no program to start.
    InstallFolderIs 'C:\Games\Rovella'
    InstallSilently "$ROVELLA_OLDER_SETUP" "/D=$InstallDir"
    ExpectEntryValue DisplayVersion "\"$ROVELLA_OLDER_VERSION\""
    GameDir=$InstallFolder
    StartGameFromShortcut "$Shortcut"
    ExpectPlayableBoard
    ExitGame
    local save=$WorkDir/saved.txt
    cp "$InstallFolder/Save.txt" "$save"

    # Silently, even when told another folder, this version goes where the game is.
    local elsewhere='C:\OtherGames\Rovella'
    InstallSilently "$ROVELLA_SETUP" "/D=$elsewhere"
    ExpectInstalledInPlace "$save" "$ROVELLA_VERSION"
    [[ ! -e $(UnixPath "$elsewhere") ]] || Fail "the upgrade made the folder it was told, $elsewhere"

    # The uninstall keeps the save, and the older version goes back into that folder.
    UninstallSilently
    ExpectFiles "$InstallFolder" Save.txt
    InstallSilently "$ROVELLA_OLDER_SETUP" "/D=$InstallDir"

    # By hand: after the licence the installer installs at once, with no folder page to move the
    # game away from its save; its last page starts the game, which loads the save from there.
    StartSetup "$ROVELLA_SETUP"
    WaitForWizard
    WaitUntil $StartBound "the installer's welcome page" WizardShowsSidePicture
    PressOnWizard Return
    WaitUntil $AnswerBound "the licence page after the welcome page" WizardShowsInnerPage
    PressOnWizard Return
    WaitUntil $WineBound "the finish page after the licence page (no folder page between)" \
        WizardShowsSidePicture
    ExpectInstalledInPlace "$save" "$ROVELLA_VERSION"
    PressOnWizard Return
    FindStartedGame
    WaitUntil $StartBound "the installer to end after its finish page" SetupEnded
    LoadGame
    ExpectScreenShowsBoard "$save"
    ExitGame
}

# The installer's order of versions, on a table: the left version, the right one, and 1 when the
# left is the newer, -1 when it is the older, 0 when they are the same. An empty version is the
# entry of an install that names none.
readonly VersionOrders=(
    '1.0.10 1.0.9 1' '1.0.9 1.0.10 -1' '1.0 1.0.0 0' '1.0.0 1.0 0' '1.0 1.0.1 -1' '1.0.1 1.0 1'
    '1.0.99 1.0.1 1' '2 1.99.99 1' '1.10 1.9 1' '1.010 1.9 1' '01.0 1.0 0' '1.0.1 1.0.1 0'
    "'' 1.0 -1"
)

# ExpectVersionOrders: the installer template's own comparison, built into a program of its own
# that writes its answer for each row of VersionOrders, gives the table's answers.
ExpectVersionOrders()
{
    local folder=$WorkDir/order row left right expected
    mkdir -p "$folder"
    awk '/^Var VersionLeft$/ { on = 1 } on { print } on && /^FunctionEnd$/ && ++ends == 2 { exit }' \
        "$ROVELLA_SOURCE_DIR/packaging/windows/NSIS.template.in" >"$folder/order.nsh"
    {
        printf '%s\n' 'Unicode true' 'Target amd64-unicode' 'SilentInstall silent' \
            'RequestExecutionLevel user' 'OutFile "order.exe"' '!include "order.nsh"' 'Section' \
            '  FileOpen $9 "$EXEDIR\orders.txt" w'
        for row in "${VersionOrders[@]}"; do
            eval "set -- $row"
            printf '  Push "%s"\n  Push "%s"\n  Call CompareVersions\n  Pop $0\n  FileWrite $9 "$0$\\n"\n' \
                "$1" "$2"
        done
        printf '%s\n' '  FileClose $9' 'SectionEnd'
    } >"$folder/order.nsi"
    (cd "$folder" && makensis -WX -V2 order.nsi) >"$folder/makensis.log" 2>&1 ||
        Fail "makensis could not build the version order's program: $(cat "$folder/makensis.log")"
    Within $WineBound "the version order's program to end" wine "$folder/order.exe" \
        >>"$WorkDir/setup.log" 2>&1 </dev/null || Fail "the version order's program failed"
    local answers=() index=0
    mapfile -t answers < <(tr -d '\r' <"$folder/orders.txt")
    for row in "${VersionOrders[@]}"; do
        eval "set -- $row"
        [[ ${answers[index]:-} == "$3" ]] ||
            Fail "the installer orders $1 against $2 as ${answers[index]:-nothing}, not $3"
        index=$((index + 1))
    done
}

olderInstallerAsksAndSilentlyRefusesOverANewerGame()
{
    StartWine
    ExpectVersionOrders
    InstallSilently "$ROVELLA_NEWER_SETUP"
    cp "$ROVELLA_SOURCE_DIR/tests/e2e/saves/AllColours.txt" "$InstallFolder/Save.txt"
    local before status
    before=$(InstalledState)

    status=$(ExitCodeOf "$ROVELLA_SETUP" /S)
    ((status == 3)) || Fail "the silent install over a newer game ended with $status, not 3"
    [[ $(InstalledState) == "$before" ]] || Fail "the refused install changed the newer game"

    # By hand it asks first; "Нет", the answer it offers, ends it the same way.
    StartSetup "$ROVELLA_SETUP"
    ExpectAskedFirst "the question whether to replace the newer game"
    xdotool windowfocus --sync "$AskBox" key Return
    WaitUntil $StartBound "the installer to end after the refusal" SetupEnded
    status=0
    wait "$SetupPid" || status=$?
    ((status == 3)) || Fail "the installer refused by the player ended with $status, not 3"
    [[ $(InstalledState) == "$before" ]] || Fail "the refused install changed the newer game"
}
