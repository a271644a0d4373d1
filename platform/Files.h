// Whole-file reading and writing for the save file.
#pragma once

#include <string>
#include <string_view>

// Reads the whole file, byte for byte (no line-break translation); an empty file gives "". Throws
// EFOpenError when it cannot be opened (a missing file, a folder, no access) and EInOutError when
// reading fails; each text names the full path (ExpandFileName) and the system's reason.
std::string ReadFileBytes(const std::string& FileName);

// Replaces the file's content with Bytes, keeping the old content whole if the save fails.
// FileName need not exist. A symbolic link is followed to its final target, which is written;
// the link stays (POSIX; a dangling link creates the file it points to). An existing file that
// the process may not open for writing is not replaced: EFOpenError, the text opening it for
// writing gives. Otherwise the bytes go to a new file in the target's folder (".<name>.<unique>
// .tmp", created only if no such file exists), which is flushed to the disk and then renamed
// over the target, and the folder is then flushed too where the file system can. The new file
// takes the old one's permission bits, and its owner and group where the process may give them
// (POSIX); a file made anew gets the default permissions of a new file. Where the folder refuses
// a new file but the existing file may be written, the bytes are written into it in place: its
// old bytes are kept in memory and put back if the write fails (POSIX; only a power cut during
// that write can leave it damaged). A pipe or device is simply written. On any failure the
// temporary is removed and the file stays as it was: EFOpenError when no file can be created (a
// missing folder, no access), EInOutError when writing, syncing or the rename fails (a full disk,
// FileName a folder). The one exception is a failed flush of the folder (EInOutError), after
// which the file already holds the new bytes but may lose them in a power cut. Each text names
// FileName's full path and the system's reason.
void WriteFileAtomically(const std::string& FileName, std::string_view Bytes);
