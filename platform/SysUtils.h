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
class EFOpenError : public Exception { using Exception::Exception; };
class EInOutError : public Exception { using Exception::Exception; };
class EConvertError : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EResNotFound : public Exception { using Exception::Exception; };

// The folder separator of file names on this system.
extern const char PathDelim;

std::string IntToStr(int Value);
// The absolute, normalised form of FileName, taken against the current folder.
std::string ExpandFileName(const std::string& FileName);
// The system's reason for the error number ErrorCode (errno), in words for the user.
std::string SysErrorMessage(int ErrorCode);
