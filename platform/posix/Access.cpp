// The access of the old file given to the new one on POSIX systems: owner, group, permission
// bits and the extended attributes that carry access.
#include "platform/posix/FileParts.h"

#include <sys/xattr.h>

#include <optional>
#include <vector>

namespace {

// The extended attributes that decide who may do what with a file: the access control lists
// (POSIX and NFSv4) and the labels of the security modules. A folder's default list is not a
// file's.
bool CarriesAccess(const std::string& Name)
{
    if (Name.rfind("system.", 0) == 0)
        return Name != "system.posix_acl_default";
    return Name == "security.selinux" || Name == "security.SMACK64";
}

std::vector<std::string> AttributeNames(int Fd)
{
    std::vector<std::string> Names;
    const ssize_t Size = flistxattr(Fd, nullptr, 0);
    if (Size <= 0)
        return Names;
    std::string List(static_cast<std::size_t>(Size), '\0');
    const ssize_t Got = flistxattr(Fd, List.data(), List.size());
    for (std::size_t At = 0; Got > 0 && At < static_cast<std::size_t>(Got);) {
        Names.emplace_back(List.c_str() + At);
        At += Names.back().size() + 1;
    }
    return Names;
}

std::optional<std::string> Attribute(int Fd, const std::string& Name)
{
    const ssize_t Size = fgetxattr(Fd, Name.c_str(), nullptr, 0);
    if (Size < 0)
        return std::nullopt;
    std::string Value(static_cast<std::size_t>(Size), '\0');
    const ssize_t Got = fgetxattr(Fd, Name.c_str(), Value.data(), Value.size());
    if (Got < 0)
        return std::nullopt;
    Value.resize(static_cast<std::size_t>(Got));
    return Value;
}

// The access attributes of the old file on the new one, exactly: each copied where it differs,
// and those the new file has of its own (a list inherited from the folder's default) removed.
// The player's own attributes (user.*) go along where the system lets them, as a courtesy.
bool TakeAttributes(int New, int Old)
{
    const std::vector<std::string> OldNames = AttributeNames(Old);
    for (const std::string& Name : OldNames) {
        const bool Access = CarriesAccess(Name);
        if (!Access && Name.rfind("user.", 0) != 0)
            continue;
        const std::optional<std::string> Value = Attribute(Old, Name);
        if (!Value) {
            if (Access)
                return false;
            continue;
        }
        if (Attribute(New, Name) == Value)
            continue;
        const bool Set = fsetxattr(New, Name.c_str(), Value->data(), Value->size(), 0) == 0;
        if (!Set && Access)
            return false;
    }
    for (const std::string& Name : AttributeNames(New))
        if (CarriesAccess(Name) && !Attribute(Old, Name) && fremovexattr(New, Name.c_str()) != 0)
            return false;
    return true;
}

} // namespace

bool PosixFiles::TakeAccess(int New, int Old, const struct stat& Status)
{
    struct stat Given
    {
    };
    const auto Same = [&](bool Mode) {
        return fstat(New, &Given) == 0 && Given.st_uid == Status.st_uid &&
               Given.st_gid == Status.st_gid &&
               (!Mode || (Given.st_mode & 07777) == (Status.st_mode & 07777));
    };
    if (!Same(false) && fchown(New, Status.st_uid, Status.st_gid) != 0)
        return false;
    if (!TakeAttributes(New, Old))
        return false;
    // After the owner, whose change clears the set-user-ID and set-group-ID bits, and after the
    // access list, which sets the bits from its entries.
    if (!Same(true) && fchmod(New, Status.st_mode & 07777) != 0)
        return false;
    return Same(true);
}
