// Full names of files as Windows forms them, for its wide-character file functions.
#pragma once

#include <string>

namespace Win32Backend::FullNames {

// Name made full against the current folder, as the system makes every name it is given: "/"
// taken for "\", "." and ".." resolved, no link followed. Name itself where the system cannot.
std::wstring Full(const std::wstring& Name);

// Name as the file functions take it at any length: full, and in the extended form where it is
// too long for the plain one (a folder of 250 characters with the temporary's name in it). A
// name in the extended form already, as the system gives a file's final name, stays as it is.
std::wstring ForSystem(const std::wstring& Name);

} // namespace Win32Backend::FullNames
