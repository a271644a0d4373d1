// Errors, decimal formatting, file names and the system's error texts.
#pragma once

#include <stdexcept>
#include <string>

// The errors of the platform; Message() is the text that the default error report shows.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& Msg) : std::runtime_error(Msg) {}
    std::string Message() const { return what(); }
};
class EFOpenError : public Exception
{
    using Exception::Exception;
};
class EInOutError : public Exception
{
    using Exception::Exception;
};
class EConvertError : public Exception
{
    using Exception::Exception;
};
class EInvalidGraphic : public Exception
{
    using Exception::Exception;
};
class EResNotFound : public Exception
{
    using Exception::Exception;
};

// The folder separator of file names on this system.
extern const char PathDelim;

// The shortest decimal form: a minus sign for negative values, no plus sign, no leading zeros.
std::string IntToStr(int Value);
// The absolute, normalised form of FileName ("." and ".." taken out, no link resolved), taken
// against the current folder. An empty name gives an empty text; without a current folder the
// name comes back as it was given. In a browser page a name in the page's own folder is given as
// the player knows it, below that folder ("Save.txt"), not in its absolute form.
std::string ExpandFileName(const std::string& FileName);
// The system's reason for the error number ErrorCode (errno on POSIX systems, the code of
// GetLastError on Windows), in words for the user: a short
// Russian clause in lower case without a final stop, made to follow a colon. 0 says that the
// reason is unknown; a code without words of its own is named by its number.
std::string SysErrorMessage(int ErrorCode);
