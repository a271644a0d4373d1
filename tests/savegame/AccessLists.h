// An access list of a file as the system stores it in its extended attribute, for the tests of
// how a save keeps a file's access.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>

// A version, then entries of a tag, permissions and an id: the owner rw, one more user (Extra,
// not the process's own) rw, the group r, the mask rw and others nothing.
inline std::string AccessList(uid_t Extra)
{
    std::string List;
    const auto Add = [&](std::uint32_t Word, int Bytes) {
        for (int I = 0; I < Bytes; ++I)
            List += static_cast<char>(Word >> (8 * I) & 0xFF);
    };
    Add(2, 4);
    const struct
    {
        std::uint16_t Tag, Permissions;
        std::uint32_t Id;
    } Entries[] = {
        {0x01, 6, ~0u}, {0x02, 6, Extra}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    for (const auto& Entry : Entries) {
        Add(Entry.Tag, 2);
        Add(Entry.Permissions, 2);
        Add(Entry.Id, 4);
    }
    return List;
}

// One more user for the list: nobody, as root; as another user, root.
inline uid_t AnotherUser()
{
    return getuid() == 0 ? 65534 : 0;
}
