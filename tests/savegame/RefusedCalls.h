// System calls of the file functions that fail as a rare system or file system fails them: this
// test program stands in for the C library's open, read and rename, and calls the library's
// otherwise.
#pragma once

#include <string>
#include <vector>

namespace RefusedCalls {

// While Refused, every open that asks for an unnamed file (O_TMPFILE) fails with EOPNOTSUPP, as
// on a file system that has none.
void RefuseUnnamedFiles(bool Refused);
// How many opens were refused so since the last RefuseUnnamedFiles.
int UnnamedFilesRefused();

// From now on, after After reads of a regular file have gone through, the next Times such reads
// fail with Error. Times 0 ends the faults.
void FailReads(int Error, int After, int Times);

// While Error is not 0, every rename fails with it. Every rename meanwhile, failed or not, is
// recorded by the name it renamed.
void FailRenames(int Error);
// The names renamed since the last FailRenames.
std::vector<std::string> Renamed();

} // namespace RefusedCalls
