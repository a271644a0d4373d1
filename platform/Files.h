// Whole-file reading and writing for the save file.
#pragma once

#include <string>
#include <string_view>

// Reads the whole file. Throws EFOpenError when it cannot be opened (a missing file, a folder, no
// access) and EInOutError when reading fails; each text names the full path and the reason.
std::string ReadFileBytes(const std::string& FileName);

// Replaces the file's content with Bytes as one step: the bytes go to a new file in the same
// folder, which is flushed to the disk and then renamed over FileName. On any failure the new file
// is removed, FileName stays as it was and EInOutError (or EFOpenError) tells why.
void WriteFileAtomically(const std::string& FileName, std::string_view Bytes);
