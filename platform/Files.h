// Whole-file reading and writing for the save file.
#pragma once

#include <string>
#include <string_view>

// Reads the whole file, byte for byte (no line-break translation); an empty file gives "". Throws
// EFOpenError when it cannot be opened (a missing file, a folder, no access) and EInOutError when
// reading fails; each text names the full path (ExpandFileName) and the system's reason.
std::string ReadFileBytes(const std::string& FileName);

// Replaces the file's content with Bytes as one step: the bytes go to a new file in the same
// folder (".<name>.<unique>.tmp", created only if no such file exists), which is flushed to the
// disk and then renamed over FileName; FileName need not exist. The new file gets the default
// permissions of a new file, not those of the file it replaces. On any failure the new file is
// removed and FileName stays as it was: EFOpenError when the new file cannot be created (a
// missing folder, no access), EInOutError when writing, syncing or the rename fails (a full disk,
// FileName a folder). Each text names FileName's full path and the system's reason.
void WriteFileAtomically(const std::string& FileName, std::string_view Bytes);
