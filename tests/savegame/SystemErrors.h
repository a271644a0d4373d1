// The system's own error codes for the failures that the file tests bring about: errno values on
// POSIX systems, codes of GetLastError on Windows (fixed numbers of the system's interface, so
// that the tests need no system header).
#pragma once

#include <cerrno>

namespace SystemError {

#ifdef _WIN32
inline constexpr int NoFile = 2;       // ERROR_FILE_NOT_FOUND
inline constexpr int NoFolder = 3;     // ERROR_PATH_NOT_FOUND: a folder on the way is missing
inline constexpr int NotAFolder = 3;   // ERROR_PATH_NOT_FOUND: a file stands on the way
inline constexpr int IsAFolder = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED
inline constexpr int AccessDenied = 5; // ERROR_ACCESS_DENIED
// Common codes, each with a text of its own.
inline constexpr int Common[] = {2,  3,  4,  5,   8,   15,  17,  19,  21,  23,  32,  33,   50, 53,
                                 59, 80, 87, 112, 123, 206, 223, 267, 303, 336, 433, 1295, 0};
#else
inline constexpr int NoFile = ENOENT;
inline constexpr int NoFolder = ENOENT;
inline constexpr int NotAFolder = ENOTDIR;
inline constexpr int IsAFolder = EISDIR;
inline constexpr int AccessDenied = EACCES;
inline constexpr int Common[] = {ENOENT, EACCES, EPERM,  EISDIR, ENOTDIR,      ENOSPC, EFBIG,
                                 EROFS,  EIO,    EMFILE, ENFILE, ENAMETOOLONG, ELOOP,  EEXIST,
                                 EXDEV,  EBUSY,  ENOMEM, EINVAL, EDQUOT,       ENXIO,  0};
#endif

} // namespace SystemError
