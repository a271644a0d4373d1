// Extended attributes and permission bits that the system refuses to change, as a file system
// without access lists or a security module would: this test program stands in for the C
// library's fsetxattr, fremovexattr and fchmod. And an attribute that cannot be read, as a
// damaged file system or a security module refuses it: the program stands in for fgetxattr.
#pragma once

#include <sys/types.h>

#include <string>

namespace RefusedAttributes {

// While Refused, every fsetxattr of this program fails with EOPNOTSUPP.
void Refuse(bool Refused);
// While Refused, every fremovexattr of this program fails with EOPNOTSUPP.
void RefuseRemoval(bool Refused);
// While Refused, every fchmod of this program fails with EPERM.
void RefuseModeChange(bool Refused);
// While Name is not empty, every fgetxattr of attribute Name of the file (Device, Inode) fails
// with EIO; of other files and attributes it goes through.
void RefuseReading(const std::string& Name, dev_t Device = 0, ino_t Inode = 0);

} // namespace RefusedAttributes
