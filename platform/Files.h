// Reading a file and the careful replacement of a file, for the save file and the pictures. Each
// system's back end of files defines these (Backend.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Only a regular file is read or written: a name that stands for a pipe, a socket or a device
// (also through a link) is refused with its reason ("это канал, а не файл"), before anything
// waits on it, as is a folder. Every report names the full path (ExpandFileName) and the
// system's reason.

// Reads the file from its start, byte for byte (no line-break translation), in pieces of at most
// ReadPieceSize bytes that go to Take in order; reading stops at the end of the file or once
// Take gives false. Memory stays at one piece whatever the file's size. Throws EFOpenError when
// the file cannot be opened or is no regular file, EInOutError when reading fails; an exception
// from Take passes through.
constexpr std::size_t ReadPieceSize = 1 << 14;
void ReadFileInPieces(const std::string& FileName,
                      const std::function<bool(std::string_view Piece)>& Take);

// The whole file at once, for a file known to be small (the tests read back what a save wrote);
// the same refusals. The game itself reads in pieces.
inline std::string ReadFileBytes(const std::string& FileName)
{
    std::string Bytes;
    ReadFileInPieces(FileName, [&](std::string_view Piece) {
        Bytes += Piece;
        return true;
    });
    return Bytes;
}

// Replaces the file's content with Bytes, keeping the old content whole if the save fails.
// FileName need not exist. A symbolic link is followed to its final target, which is written;
// the link stays (a dangling link creates the file it points to). An existing file that the
// process may not open for writing is not replaced: EFOpenError, the text opening it for writing
// gives.
//
// Otherwise the bytes go to a new file in the target's folder, which is flushed to the disk and
// then renamed over the target. On POSIX the new file has no name until just before the rename
// where the system allows (O_TMPFILE), and otherwise a short one of fixed length
// (TemporaryFiles.h); the folder is flushed after the rename where its file system can. On
// Windows the target itself is flushed after the replacement, and a target held for a moment by
// another program is tried again a few times before the save is reported as failed.
//
// The new file takes the old one's access: its permission bits, owner and group, and on POSIX
// its access control list and the other extended attributes that carry access. Where the access
// cannot be given exactly (another owner, a list the system refuses), or where the folder takes
// no new file or refuses the rename (a file of another owner in a sticky folder, a mounted file,
// another file system), the bytes are written into the existing file in place instead: its old
// bytes are kept and put back if the write fails, so that only a power cut during that write can
// leave it damaged. A file made anew gets the default permissions of a new file.
//
// On any failure the file stays as it was and no temporary is left: EFOpenError when no file
// can be created (a missing folder, no access), EInOutError when writing, syncing or the rename
// fails (a full disk, the process's file size limit, FileName a folder). The one exception is a
// failed flush after the rename (EInOutError), after which the file already holds the new bytes
// but may lose them in a power cut.
void WriteFileAtomically(const std::string& FileName, std::string_view Bytes);
