// Extended attributes and permission bits that the system refuses to change, as a file system
// without access lists or a security module would: this test program stands in for the C
// library's fsetxattr, fremovexattr and fchmod.
#pragma once

namespace RefusedAttributes {

// While Refused, every fsetxattr of this program fails with EOPNOTSUPP.
void Refuse(bool Refused);
// While Refused, every fremovexattr of this program fails with EOPNOTSUPP.
void RefuseRemoval(bool Refused);
// While Refused, every fchmod of this program fails with EPERM.
void RefuseModeChange(bool Refused);

} // namespace RefusedAttributes
