// The full names of files that the reports give, on POSIX systems.
#include "platform/SysUtils.h"
#include "platform/posix/ShownNames.h"

#include <filesystem>
#include <system_error>

std::string ExpandFileName(const std::string& FileName)
{
    if (FileName.empty())
        return {};
    std::error_code Error;
    const std::filesystem::path Full = std::filesystem::absolute(FileName, Error);
    // Without a current folder (it was removed meanwhile) the name as given still says the most.
    if (Error)
        return FileName;
    return ShownName(Full.lexically_normal().string());
}
