// Extended attributes that the system refuses to set, as a file system without access lists or
// a security module would: this test program stands in for the C library's fsetxattr.
#pragma once

namespace RefusedAttributes {

// While Refused, every fsetxattr of this program fails with EOPNOTSUPP.
void Refuse(bool Refused);

} // namespace RefusedAttributes
