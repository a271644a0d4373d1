# The release as others build it: its archive, the Debian package a distribution makes of it with
# its own tools as an ordinary user, and the project's own packages made twice, in two folders at
# two times, byte for byte the same. Sourced by run-check.sh.
#
# The environment names the sources (ROVELLA_SOURCE_DIR) and a folder of these checks' own
# (RELEASE_WORK), apart from PACKAGE_WORK, which the cpack checks wipe as they begin.
# makesTheSameReleaseArchiveTwice runs first and leaves the archive in RELEASE_WORK/archive.
#
# shellcheck shell=bash
# shellcheck disable=SC2154 # the helpers are run-check.sh's

: "${ROVELLA_SOURCE_DIR:?}" "${RELEASE_WORK:?}"
# The archive, rovella-VERSION.tar.gz, once made.
Release=$(compgen -G "$RELEASE_WORK/archive/rovella-*.tar.gz" || true)
Version=${Release##*/rovella-}
Version=${Version%.tar.gz}

NeedRelease()
{
    [[ -f $Release ]] || Fail "no release archive: makesTheSameReleaseArchiveTwice did not run"
}

# StandInCommit: sets commit to one of the sources as they are, where they are no git checkout but
# an unpacked release archive: a repository of the check's own takes every file but those
# .gitignore leaves out (the build folders), at the time the archive carries
# (cmake/SourceDate.cmake), and GIT_DIR names it from here on. Its archive is the one the sources
# were unpacked from but for the commit's id in its header.
StandInCommit()
{
    local time
    time=$(sed -n 's/^set(ROVELLA_ARCHIVE_COMMIT_TIME "\([0-9]*\)")$/\1/p' \
        "$ROVELLA_SOURCE_DIR/cmake/SourceDate.cmake")
    [[ -n $time ]] || Fail "the sources are neither a git checkout nor an unpacked release archive"
    export GIT_DIR=$RELEASE_WORK/stand-in.git
    git init -q --bare "$GIT_DIR"
    GIT_WORK_TREE=$ROVELLA_SOURCE_DIR git -C "$ROVELLA_SOURCE_DIR" add -A
    commit=$(GIT_AUTHOR_NAME=stand-in GIT_AUTHOR_EMAIL=stand-in@localhost GIT_AUTHOR_DATE=@$time \
        GIT_COMMITTER_NAME=stand-in GIT_COMMITTER_EMAIL=stand-in@localhost \
        GIT_COMMITTER_DATE=@$time git commit-tree "$(git write-tree)" \
        -m "the release archive these sources are")
}

# The sources as they are, uncommitted changes to tracked files included, so that the checks
# judge what is about to be committed; untracked files are not part of a release. Sources that
# are no checkout are an unpacked release archive, which stands for its commit. Then what
# scripts/release refuses, in a clone of the check's own: a version not greater than the one
# before it, a second archive of the same name with other bytes, a tag of another version.
makesTheSameReleaseArchiveTwice()
{
    NeedTool git git
    NeedTool dpkg dpkg
    local commit untracked first second
    rm -rf "$RELEASE_WORK"
    # scripts/release works in TMPDIR.
    mkdir -p "$RELEASE_WORK/first" "$RELEASE_WORK/second" "$RELEASE_WORK/tmp"
    local -x TMPDIR=$RELEASE_WORK/tmp
    if git -C "$ROVELLA_SOURCE_DIR" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # stash create gives up, silently, on files whose status only looks changed (a checkout
        # whose owner was changed, say) until the index has been refreshed.
        git -C "$ROVELLA_SOURCE_DIR" update-index -q --refresh >/dev/null || true
        # Of uncommitted changes, a commit of the time of the last one: the time that a build of
        # the checkout stamps, as the packages built of the archive then do.
        commit=$(GIT_COMMITTER_DATE=@$(git -C "$ROVELLA_SOURCE_DIR" log -1 --format=%ct) \
            git -C "$ROVELLA_SOURCE_DIR" stash create)
        [[ -n $commit ]] || commit=HEAD
        untracked=$(git -C "$ROVELLA_SOURCE_DIR" ls-files --others --exclude-standard)
        [[ -z $untracked ]] || echo "not in the release, as git does not track them:"$'\n'"$untracked"
    else
        echo "the sources are no git checkout: the archive is made of them as they are, for the one they were unpacked from"
        StandInCommit
    fi
    first=$("$ROVELLA_SOURCE_DIR/scripts/release" "$commit" "$RELEASE_WORK/first") ||
        Fail "scripts/release refused the release"
    second=$("$ROVELLA_SOURCE_DIR/scripts/release" "$commit" "$RELEASE_WORK/second")
    [[ ${first##*/} =~ ^rovella-[0-9.]+\.tar\.gz$ ]] || Fail "the archive is named ${first##*/}"
    cmp "$first" "$second" || Fail "two archives of one commit differ"
    # Exactly the tracked files, under one folder named as the archive.
    diff <(git -C "$ROVELLA_SOURCE_DIR" ls-tree -r --name-only "$commit" | sort) \
        <(tar -tzf "$first" | grep -v '/$' | sed "s|^rovella-[0-9.]*/||" | sort) ||
        Fail "the archive does not hold exactly the tracked files"
    [[ $(tar -tzf "$first" | cut -d/ -f1 | sort -u) == "$(basename "$first" .tar.gz)" ]] ||
        Fail "the archive's files are not all in the folder $(basename "$first" .tar.gz)"
    RefusesWhatReleasesMustNotBe "$commit" "$first"
    mkdir "$RELEASE_WORK/archive"
    mv "$first" "$RELEASE_WORK/archive/"
    echo "${first##*/}: $(stat -c %s "$second") bytes"
}

# ChangedCommit REPOSITORY COMMIT FILE FILTER...: prints a commit of COMMIT's files with FILE
# passed through the command FILTER, made in REPOSITORY.
ChangedCommit()
{
    local repository=$1 commit=$2 file=$3 blob
    shift 3
    blob=$(git --git-dir="$repository" show "$commit:$file" | "$@" |
        git --git-dir="$repository" hash-object -w --stdin)
    GIT_INDEX_FILE=$repository/changed-index git --git-dir="$repository" read-tree "$commit"
    GIT_INDEX_FILE=$repository/changed-index git --git-dir="$repository" update-index \
        --cacheinfo "100644,$blob,$file"
    git --git-dir="$repository" commit-tree \
        "$(GIT_INDEX_FILE=$repository/changed-index git --git-dir="$repository" write-tree)" \
        -p "$commit" -m "$file changed"
}

# BelowFirstEntry VERSION: the changelog on standard input with an entry of VERSION below its first.
BelowFirstEntry()
{
    awk -v version="$1" '{ print } /^ -- / && !done {
        print ""
        print "rovella (" version ") unstable; urgency=medium"
        print ""
        print "  * Another release."
        print ""
        print " -- the Rovella developers <rovella@example.org>  Tue, 22 Dec 2026 09:00:00 +0000"
        done = 1 }'
}

# RefusesWhatReleasesMustNotBe COMMIT ARCHIVE: each refusal leaves the folder as it was.
RefusesWhatReleasesMustNotBe()
{
    local commit=$1 archive=$2 repository=$RELEASE_WORK/refusals.git release=$ROVELLA_SOURCE_DIR/scripts/release
    # Its objects are the sources' own, borrowed, and what it adds is its own.
    env -u GIT_DIR git clone -q --bare --shared "${GIT_DIR:-$ROVELLA_SOURCE_DIR}" "$repository"
    mkdir "$RELEASE_WORK/refusals"
    cp "$archive" "$RELEASE_WORK/refusals/"
    local version=${archive##*/rovella-} before changed output
    version=${version%.tar.gz}
    # The release's own version once more below it, and a later one.
    for before in "$version" 99.0.0; do
        changed=$(ChangedCommit "$repository" "$commit" packaging/changelog BelowFirstEntry "$before")
        ! output=$(GIT_DIR=$repository "$release" "$changed" "$RELEASE_WORK/refusals" 2>&1) ||
            Fail "released $version after $before: $output"
        [[ $output == *"is not greater than $before, the one before it"* ]] ||
            Fail "refused $version after $before, but for another reason: $output"
    done
    # Another commit of the same version.
    # shellcheck disable=SC2016 # sed's own $, the last line
    changed=$(ChangedCommit "$repository" "$commit" README.md sed '$a another line')
    ! output=$(GIT_DIR=$repository "$release" "$changed" "$RELEASE_WORK/refusals" 2>&1) ||
        Fail "wrote a second ${archive##*/} of other bytes"
    [[ $output == *"there already, with other bytes"* ]] || Fail "refused, but not as a second archive: $output"
    cmp -s "$archive" "$RELEASE_WORK/refusals/${archive##*/}" || Fail "the first archive was changed"
    # A tag of the version, as a release is cut, and one of another.
    git --git-dir="$repository" tag "v$version" "$commit"
    GIT_DIR=$repository "$release" "v$version" "$RELEASE_WORK/refusals" >/dev/null ||
        Fail "the tag v$version of the release was refused"
    git --git-dir="$repository" tag v0.0.1 "$commit"
    ! output=$(GIT_DIR=$repository "$release" "$commit" "$RELEASE_WORK/refusals" 2>&1) ||
        Fail "released a commit tagged v0.0.1 as $version"
    [[ $output == *"tagged v0.0.1"* ]] || Fail "refused, but not for the tag: $output"
    [[ $(ls "$RELEASE_WORK/refusals") == "${archive##*/}" ]] || Fail "a refusal left $(ls "$RELEASE_WORK/refusals")"
    echo "refused: a version not greater than the one before, a second archive of other bytes, a tag of another version"
}

# AsOrdinaryUser COMMAND...: runs COMMAND as the caller, or as nobody when the caller is root, as
# a distribution's builder is no root; skips when root cannot become nobody.
AsOrdinaryUser()
{
    if [[ $(id -u) -ne 0 ]]; then
        "$@"
        return
    fi
    if ! AsNobody true 2>/dev/null; then
        echo "skipped: running as root, and root cannot become nobody here to build as an ordinary user"
        exit 77
    fi
    AsNobody "$@"
}

# A folder an ordinary user may write in, outside the build folder (which may lie under /root).
Scratch=''
MakeScratch()
{
    Scratch=$(MakeOutside release)
    KeepOutside "$Scratch"
    chmod 755 "$Scratch"
    [[ $(id -u) -ne 0 ]] || chown nobody "$Scratch"
}

# DeepFolder PARENT LENGTH: prints a path of exactly LENGTH characters below PARENT, ending in
# /rovella, of folders named as what they are for (each shorter than any file system's limit).
DeepFolder()
{
    local path=$1 length=$2 name=a-second-folder-of-another-length end=/rovella rest size
    rest=$((length - ${#path} - ${#end}))
    ((rest == 0 || rest >= 2)) || Fail "no path of $length characters can be made in $1"
    while ((rest > 0)); do
        size=$((rest - 1 < ${#name} ? rest - 1 : ${#name}))
        # A last folder of one character at least.
        ((rest - size - 1 != 1)) || size=$((size - 1))
        path+=/${name:0:size}
        rest=$((rest - size - 1))
    done
    echo "$path$end"
}

# DistributionBuild FOLDER LOG [OPTION...]: dpkg-buildpackage of the release archive in FOLDER,
# as the upstream tarball, with the release's own packaging/debian as debian/: source and binary,
# unsigned, as an ordinary user in the C locale, DEB_BUILD_OPTIONS holding the OPTIONs. Needs a
# scratch folder (MakeScratch); FOLDER is below it.
DistributionBuild()
{
    local folder=$1 log=$2
    shift 2
    cp "$Release" "$Scratch/orig.tar.gz"
    chmod 644 "$Scratch/orig.tar.gz"
    # The builder's steps, in its own shell: unpack, add debian/, build.
    # shellcheck disable=SC2016 # the variables and arguments of that shell
    local steps='
        mkdir -p "$HOME" "$TMPDIR" "$1"
        mkdir -m 700 "$XDG_RUNTIME_DIR"
        cd "$1"
        cp "$2" "rovella_$3.orig.tar.gz"
        tar -xzf "rovella_$3.orig.tar.gz"
        cp -r "rovella-$3/packaging/debian" "rovella-$3/debian"
        cd "rovella-$3"
        dpkg-buildpackage -us -uc'
    # Only what a builder's login gives: no display, no Qt platform, no variables of this build;
    # the runtime folder that a login has too, in the scratch folder (Qt would make
    # /tmp/runtime-nobody for the package's tests and leave it).
    AsOrdinaryUser env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$Scratch/home" \
        TMPDIR="$Scratch/tmp" XDG_RUNTIME_DIR="$Scratch/runtime" LC_ALL=C \
        DEB_BUILD_OPTIONS="parallel=$(nproc) $*" \
        bash -euo pipefail -c "$steps" build "$folder" "$Scratch/orig.tar.gz" "$Version" \
        >"$log" 2>&1 || Fail "dpkg-buildpackage failed; the end of its log:"$'\n'"$(tail -n 60 "$log")"
}

NeedDistributionTools()
{
    NeedTool dpkg-buildpackage dpkg-dev
    NeedTool dh debhelper
    NeedTool setpriv util-linux
    NeedRelease
}

# The distribution's build, with its tests, in a folder whose path is longer than 60 characters.
# What it makes is kept in RELEASE_WORK/deb.
buildsAsADistributionDoes()
{
    NeedDistributionTools
    MakeScratch
    local folder=$Scratch/a-distribution-builds-its-packages-in-folders-of-its-own/rovella
    local log=$RELEASE_WORK/dpkg-buildpackage.log
    ((${#folder} >= 60)) || Fail "the folder's path is only ${#folder} characters long"
    DistributionBuild "$folder" "$log"
    rm -rf "$RELEASE_WORK/deb"
    mkdir -p "$RELEASE_WORK/deb"
    cp "$folder"/*.changes "$folder"/*.dsc "$folder"/*.tar.* "$folder"/*.deb "$folder"/*.buildinfo \
        "$RELEASE_WORK/deb/"
    # The tests ran, the end-to-end ones left out with the reason, and none failed.
    ExpectIn "the build's log" "$(cat "$log")" "dh_auto_test" "100% tests passed" \
        "Not run here: the end-to-end tests"
    ExpectIn "the .changes" "$(cat "$RELEASE_WORK"/deb/*.changes)" "Architecture: source amd64" \
        "rovella_$Version.orig.tar.gz" "rovella_$Version-1.debian.tar.xz" \
        "rovella_$Version-1.dsc" "rovella_$Version-1_amd64.deb"
    local deb=$RELEASE_WORK/deb/rovella_$Version-1_amd64.deb
    ExpectIn "the package's fields" "$(dpkg-deb -f "$deb")" "Recommends: qt6-wayland"
    [[ $(dpkg-deb -f "$deb" Depends) != *qt6-wayland* ]] || Fail "qt6-wayland is a dependency"
    echo "built as $(AsOrdinaryUser id -un) in $folder:" "$RELEASE_WORK"/deb/*
}

# The same package from a second build in a folder of another name, without the tests, which
# must leave no trace in it either.
distributionPackageIsTheSameBytesFromAnotherFolder()
{
    NeedDistributionTools
    local made=rovella_$Version-1_amd64.deb
    [[ -f $RELEASE_WORK/deb/$made ]] || Fail "no $made: buildsAsADistributionDoes did not run"
    MakeScratch
    local folder=$Scratch/another/rovella
    DistributionBuild "$folder" "$RELEASE_WORK/dpkg-buildpackage-nocheck.log" nocheck
    cmp "$RELEASE_WORK/deb/$made" "$folder/$made" ||
        Fail "the second build's $made differs: $(dpkg-deb -I "$folder/$made" | grep ' size ')"
    echo "same bytes: $made ($(stat -c %s "$folder/$made") bytes)"
}

# lintian on the whole upload, source and binary, at the level of its warnings and informational
# tags; the only remark left is the one that only a distribution's own bug report can clear.
distributionUploadPassesLintian()
{
    NeedTool lintian lintian
    local changes=("$RELEASE_WORK"/deb/*.changes) report status=0
    [[ -f ${changes[0]} ]] || Fail "no .changes: buildsAsADistributionDoes did not run"
    local temporary
    temporary=$(MakeOutside lintian)
    KeepOutside "$temporary"
    report=$(TMPDIR=$temporary lintian --display-info --no-override --color never "${changes[0]}" 2>&1) ||
        status=$?
    report=$(grep -v -e '^running with root privileges is not recommended!$' \
        -e '^W: rovella: initial-upload-closes-no-bugs ' <<<"$report" || true)
    echo "lintian: exit status $status, ${#report} characters of report"
    ExpectNoOutput "lintian reports" "$report"
}

# The packager chooses the optimisation: the last -O of each compilation is dpkg-buildflags', -O2,
# or -O0 when DEB_BUILD_OPTIONS holds noopt, in a Release build too, whose own is -O3.
packagersOptimisationLevelIsTheLastWord()
{
    NeedTool dpkg-buildflags dpkg-dev
    MakeScratch
    local options level last build=$Scratch/build
    for options in "noopt:-O0" ":-O2"; do
        level=${options#*:}
        rm -rf "$build"
        DEB_BUILD_OPTIONS=${options%%:*} cmake -S "$ROVELLA_SOURCE_DIR" -B "$build" \
            -DCMAKE_BUILD_TYPE=Release -DROVELLA_DPKG_BUILDFLAGS=ON -DBUILD_TESTING=OFF \
            >"$build.log" 2>&1 || Fail "cmake failed:"$'\n'"$(cat "$build.log")"
        last=$(grep -o '"command": "[^"]*main\.cpp' "$build/compile_commands.json" |
            grep -oE ' -O[0-9sgz]* ' | tail -n 1 | tr -d ' ')
        [[ $last == "$level" ]] ||
            Fail "DEB_BUILD_OPTIONS=${options%%:*}: the last level is ${last:-none}, not $level"
        echo "DEB_BUILD_OPTIONS=${options%%:*}: $last"
    done
}

# The project's own packages, built twice from one commit, SOURCE_DATE_EPOCH unset both times: the
# first time by ./test from the checkout (the package build whose tests these are, the Windows
# build and the web build), the second from the release archive in a folder of another path, its
# files of another time. Each artefact must come out as the same bytes. The second build takes the
# first one's settings from its cache and builds only the game and what its packages hold, not the
# tests, which are no part of them.

# The settings a builder chooses that may reach the artefacts, passed on from the first build (a
# cross build's compiler is its toolchain file's).
BuildSettings=(CMAKE_BUILD_TYPE CMAKE_COMPILE_WARNING_AS_ERROR CMAKE_INSTALL_PREFIX
    ROVELLA_DEB_MAINTAINER ROVELLA_INSTALL_GAMESDIR)

# SettingsOf BUILD: prints the -D options of BUILD's chosen settings, one a line.
SettingsOf()
{
    local name value
    for name in "${BuildSettings[@]}"; do
        value=$(CacheValue "$1" "$name")
        [[ -z $value ]] || echo "-D$name=$value"
    done
    [[ -n $(CacheValue "$1" CMAKE_TOOLCHAIN_FILE) ]] ||
        echo "-DCMAKE_CXX_COMPILER=$(CacheValue "$1" CMAKE_CXX_COMPILER)"
}

# CacheValue BUILD NAME: the value of a cache entry of BUILD, empty where it has none.
CacheValue()
{
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# How deep the second builds lie: a folder path of 300 characters, so that the depth of the builds
# and of their packaging is tried by these checks themselves.
SecondDepth=300

# SecondBuild KIND FIRST BUILDER [LENGTH]: unpacks the archive in a folder of its own outside the
# build tree, its path LENGTH characters long (SecondDepth by default; one less where the first
# build's sources lie as deep, as the second must differ), and runs BUILDER there with FIRST's
# settings as its arguments. Second names the folder; its log is RELEASE_WORK/same-bytes-KIND.log.
Second=''
SecondBuild()
{
    local kind=$1 first=$2 builder=$3 length=${4:-$SecondDepth} settings log
    NeedRelease
    [[ -f $first/CMakeCache.txt ]] || Fail "$first is no configured build folder"
    mapfile -t settings < <(SettingsOf "$first")
    local home outside
    home=$(CacheValue "$first" CMAKE_HOME_DIRECTORY)
    ((${#home} != length)) || length=$((length - 1))
    outside=$(MakeOutside "$kind")
    KeepOutside "$outside"
    Second=$(DeepFolder "$outside" "$length")
    log=$RELEASE_WORK/same-bytes-$kind.log
    mkdir -p "$Second"
    echo "the second $kind build: ${#Second} characters, in $Second"
    tar -xzf "$Release" -C "$Second" --strip-components=1
    # A day before the commit, where the checkout's are later than it: the tools that clamp the
    # times they store to the time of the sources keep an earlier one as it is. (A time still to
    # come would also make every build step, cpack's among them, build it all again.)
    find "$Second" -exec touch -d "@$(($(stat -c %Y "$Second/CMakeLists.txt") - 86400))" {} +
    # The generator is no cache setting of a new build folder but the environment's.
    (cd "$Second" && unset SOURCE_DATE_EPOCH &&
        CMAKE_GENERATOR=$(CacheValue "$first" CMAKE_GENERATOR) "$builder" "${first##*/}" "${settings[@]}") \
        >"$log" 2>&1 ||
        Fail "the second $kind build failed; the end of its log:"$'\n'"$(tail -n 40 "$log")"
}

# SameBytes KIND FIRST_FOLDER SECOND_FOLDER NAME...: each NAME (a pattern), in both folders, must
# be there and be the same bytes.
SameBytes()
{
    local kind=$1 first=$2 second=$3 pattern made differ=()
    shift 3
    for pattern in "$@"; do
        made=$(cd "$first" && compgen -G "$pattern") || Fail "the first $kind build made no $pattern"
        [[ -f $second/$made ]] || Fail "the second $kind build made no $made"
        if cmp -s "$first/$made" "$second/$made"; then
            echo "same bytes: $made ($(stat -c %s "$second/$made") bytes)"
        else
            differ+=("$made: $(stat -c %s "$first/$made") and $(stat -c %s "$second/$made") bytes, $( (cmp "$first/$made" "$second/$made" 2>&1 || true) | sed 's/^[^:]*: //')")
        fi
    done
    [[ ${#differ[@]} -eq 0 ]] || Fail "the build in $first and the one from the release archive differ (is the first one built of these sources?):"$'\n'"$(printf '%s\n' "${differ[@]}")"
}

# The Debian package as ./test makes it: built as the first one, packed as buildsThePackage does.
BuildLinuxRelease()
{
    local build=$1
    shift
    cmake -S . -B "$build" "$@" -DROVELLA_DPKG_BUILDFLAGS=ON -DBUILD_TESTING=OFF
    cmake --build "$build" -j"$(nproc)"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/cpack"
    mv "$build"/cpack/rovella_*.deb "$build/cpack/rovella.deb"
}

# The first is the package that buildsThePackage made of this build.
linuxPackageIsTheSameBytesFromAnotherFolder()
{
    NeedTool dpkg-deb dpkg
    NeedTool dpkg-buildflags dpkg-dev
    [[ -f $Deb ]] || Fail "no $Deb: buildsThePackage did not run"
    SecondBuild linux "$ROVELLA_BUILD_DIR" BuildLinuxRelease
    SameBytes linux "$PACKAGE_WORK" "$Second/${ROVELLA_BUILD_DIR##*/}/cpack" rovella.deb
}

# The Windows packages as the Windows build's tests make them.
BuildWindowsRelease()
{
    local build=$1
    shift
    cmake --preset windows -B "$build" "$@" -DBUILD_TESTING=OFF
    cmake --build "$build" -j"$(nproc)"
    bash tests/winpackage/make-packages.sh cpack "$build" "$Version"
}

# The first is ROVELLA_WINDOWS_BUILD, once its tests have made its packages; where it is not set,
# the Windows preset's folder of these sources, if it has them (./test sets it: see its Windows
# stage).
windowsPackagesAreTheSameBytesFromAnotherFolder()
{
    NeedTool x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
    NeedTool makensis nsis
    local first=${ROVELLA_WINDOWS_BUILD:-$ROVELLA_SOURCE_DIR/build-windows}
    local artefacts=(rovella.exe "rovella-$Version-win64.zip" "rovella-$Version-win64-setup.exe")
    if [[ -z ${ROVELLA_WINDOWS_BUILD:-} ]] && ! [[ -f $first/${artefacts[1]} && -f $first/${artefacts[2]} ]]; then
        echo "skipped: no Windows build with its packages in $first (its tests make them)"
        exit 77
    fi
    SecondBuild windows "$first" BuildWindowsRelease
    SameBytes windows "$first" "$Second/${first##*/}" "${artefacts[@]}"
    KeepForTheSet "$first" "${artefacts[@]:1}"
}

# KeepForTheSet FOLDER NAME...: the artefacts just shown to be the release archive's, for the
# release set (releaseSetIsCheckedAndSigned).
KeepForTheSet()
{
    local folder=$1 name
    shift
    mkdir -p "$RELEASE_WORK/set-parts"
    for name in "$@"; do
        cp "$folder/$name" "$RELEASE_WORK/set-parts/"
    done
}

# The site's zip as cpack makes it in a web build.
BuildWebRelease()
{
    local build=$1
    shift
    cmake --preset web -B "$build" "$@" -DBUILD_TESTING=OFF
    cmake --build "$build" -j"$(nproc)"
    (cd "$build" && cpack --config CPackConfig.cmake)
}

# The first is ROVELLA_WEB_BUILD, or the web preset's folder of these sources where it is built
# (./test sets it: see its web stage); its zip is made here, as the web tests make theirs apart.
webPackageIsTheSameBytesFromAnotherFolder()
{
    NeedTool emcc emscripten
    local first=${ROVELLA_WEB_BUILD:-$ROVELLA_SOURCE_DIR/build-web}
    local zip=rovella-$Version-web.zip
    if [[ -z ${ROVELLA_WEB_BUILD:-} ]] && ! [[ -f $first/CPackConfig.cmake ]]; then
        echo "skipped: no web build in $first"
        exit 77
    fi
    NeedRelease
    local packed log=$RELEASE_WORK/same-bytes-web-first.log
    packed=$(MakeOutside web-first)
    KeepOutside "$packed"
    cpack --config "$first/CPackConfig.cmake" -B "$packed" >"$log" 2>&1 ||
        Fail "cpack failed in $first:"$'\n'"$(cat "$log")"
    SecondBuild web "$first" BuildWebRelease
    SameBytes web "$packed" "$Second/${first##*/}" "$zip"
    KeepForTheSet "$packed" "$zip"
}

# The release set as scripts/release --set makes it, of the artefacts that the checks above showed
# to be built of the release archive (made again, each is the same bytes: see them), so that no
# build is run twice: SHA256SUMS over them that sha256sum checks, its signature by a key of the
# check's own that gpg verifies and that fails for a changed file, and a second run that gives
# the same bytes.
releaseSetIsCheckedAndSigned()
{
    NeedTool gpg gpg
    NeedTool sha256sum coreutils
    NeedRelease
    local parts=$RELEASE_WORK/set-parts made
    made=$RELEASE_WORK/deb/rovella_$Version-1_$(dpkg --print-architecture).deb
    [[ -f $made ]] || Fail "no $made: buildsAsADistributionDoes did not run"
    [[ -f $parts/rovella-$Version-win64.zip && -f $parts/rovella-$Version-web.zip ]] || {
        echo "skipped: the Windows packages and the web zip are checked against the release archive first (labels windows-build and web-build), and $parts lacks them"
        exit 77
    }
    cp "$Release" "$made" "$parts/"
    local outside set=()
    outside=$(MakeOutside release-set)
    KeepOutside "$outside"
    # A key of the check's own, in a keyring of its own; its agent is ended as the check ends.
    export GNUPGHOME=$outside/gnupg TMPDIR=$outside
    mkdir -m 700 "$GNUPGHOME"
    trap 'status=$?; gpgconf --kill all 2>/dev/null; (exit $status); LeaveOutside' EXIT
    gpg --batch --quiet --passphrase '' --quick-generate-key "Rovella release check <release-check@example.org>" \
        ed25519 sign never 2>"$outside/gpg.log" || Fail "gpg made no key:"$'\n'"$(cat "$outside/gpg.log")"
    ROVELLA_RELEASE_PREBUILT=$parts "$ROVELLA_SOURCE_DIR/scripts/release" --set \
        --sign release-check@example.org HEAD "$outside/first" >"$outside/first.log" 2>&1 ||
        Fail "scripts/release --set failed:"$'\n'"$(cat "$outside/first.log")"
    cat "$outside/first.log"
    mapfile -t set < <(cd "$outside/first" && ls)
    local expected=(SHA256SUMS SHA256SUMS.asc "rovella-$Version-web.zip" "rovella-$Version-win64-setup.exe"
        "rovella-$Version-win64.zip" "rovella-$Version.tar.gz" "${made##*/}")
    [[ "${set[*]}" == "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort | xargs)" ]] ||
        Fail "the set holds ${set[*]}"
    (cd "$outside/first" && sha256sum --strict -c SHA256SUMS) || Fail "sha256sum -c fails"
    gpg --batch --verify "$outside/first/SHA256SUMS.asc" "$outside/first/SHA256SUMS" 2>"$outside/gpg.log" ||
        Fail "gpg --verify fails:"$'\n'"$(cat "$outside/gpg.log")"
    # A changed file: its sum no longer checks, and a changed list of sums no longer verifies.
    cp -r "$outside/first" "$outside/changed"
    printf x >>"$outside/changed/rovella-$Version-web.zip"
    ! (cd "$outside/changed" && sha256sum --quiet -c SHA256SUMS) >/dev/null 2>&1 ||
        Fail "sha256sum -c passes a changed web zip"
    echo "$(sha256sum <"$outside/changed/rovella-$Version-web.zip" | cut -d' ' -f1)  rovella-$Version-web.zip" \
        >>"$outside/changed/SHA256SUMS"
    ! gpg --batch --verify "$outside/changed/SHA256SUMS.asc" "$outside/changed/SHA256SUMS" 2>/dev/null ||
        Fail "gpg --verify passes a changed SHA256SUMS"
    # Once more, and into the first folder again: the same bytes, which may stay where they are.
    ROVELLA_RELEASE_PREBUILT=$parts "$ROVELLA_SOURCE_DIR/scripts/release" --set HEAD "$outside/second" \
        >/dev/null 2>&1 || Fail "scripts/release --set failed a second time"
    ROVELLA_RELEASE_PREBUILT=$parts "$ROVELLA_SOURCE_DIR/scripts/release" --set \
        --sign release-check@example.org HEAD "$outside/first" >/dev/null 2>&1 ||
        Fail "scripts/release --set refused its own set in the same folder"
    diff -r -x SHA256SUMS.asc "$outside/first" "$outside/second" || Fail "a second run gave other bytes"
}
