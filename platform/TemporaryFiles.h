// The names of the temporary files that a save writes beside its target, on every system.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace TemporaryFiles {

// ".rovella-" and eight hexadecimal digits, then ".tmp": short and of one length whatever the
// target's name, so that a target whose name takes all the system allows (255 bytes) still gets
// its temporary, and a folder near the length limit of a path too.
inline constexpr std::string_view Prefix = ".rovella-";
inline constexpr std::string_view Suffix = ".tmp";
inline constexpr std::size_t Digits = 8;
inline constexpr std::size_t NameLength = Prefix.size() + Digits + Suffix.size();

inline std::string Name(std::uint32_t Unique)
{
    char Hex[Digits + 1];
    std::snprintf(Hex, sizeof Hex, "%08x", static_cast<unsigned>(Unique));
    std::string Result(Prefix);
    Result += Hex;
    Result += Suffix;
    return Result;
}

// Whether a name is one that Name gives: only such files are ever removed as leftovers.
inline bool IsTemporary(std::string_view Candidate)
{
    if (Candidate.size() != NameLength || Candidate.substr(0, Prefix.size()) != Prefix ||
        Candidate.substr(Prefix.size() + Digits) != Suffix)
        return false;
    for (const char Digit : Candidate.substr(Prefix.size(), Digits))
        if (!((Digit >= '0' && Digit <= '9') || (Digit >= 'a' && Digit <= 'f')))
            return false;
    return true;
}

// A save writes its temporary within moments; one untouched for this long was left by a save that
// was killed or lost its power, and is removed by a later save of the same folder. No save that
// is still writing is ever that old.
inline constexpr std::chrono::seconds LeftoverAge = std::chrono::hours(1);

// A number for the next name: the clock, the process and a count mixed, so that saves from two
// copies of the program rarely try the same name (creating a name that exists fails, and the
// next number is tried).
inline std::uint32_t NextUnique(std::uint64_t Process)
{
    static std::uint64_t Counter = 0;
    std::uint64_t Mixed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        Process * 0x9E3779B97F4A7C15ull ^ ++Counter * 0xBF58476D1CE4E5B9ull;
    Mixed ^= Mixed >> 31;
    Mixed *= 0x94D049BB133111EBull;
    Mixed ^= Mixed >> 29;
    return static_cast<std::uint32_t>(Mixed);
}

// What one attempt to make a file under a fresh name came to.
enum class TAttempt
{
    Made,
    Taken, // the name exists already: the next one is tried
    Refused
};

// Makes a file under a name of the game's pattern that did not exist before, so that two saves
// at once never write into the same file: Make(Candidate) tries one name (a name alone, which
// the caller places in the target's folder), and a name that is taken gives way to the next, a
// hundred times at most. Gives the name made, or nothing once Make refused or every name was
// taken; the system's error is then left as that last attempt set it.
template <class TMake> std::optional<std::string> MakeUnique(std::uint64_t Process, TMake Make)
{
    constexpr int Attempts = 100;
    for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
        std::string Candidate = Name(NextUnique(Process));
        const TAttempt Tried = Make(std::as_const(Candidate));
        if (Tried == TAttempt::Made)
            return Candidate;
        if (Tried == TAttempt::Refused)
            break;
    }
    return std::nullopt;
}

} // namespace TemporaryFiles
