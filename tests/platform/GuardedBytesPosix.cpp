// The guarded region on POSIX systems: an anonymous mapping whose last page is made inaccessible.
#include "GuardedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

TGuardedRegion::TGuardedRegion(std::size_t Bytes)
{
    const auto Page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t Pages = (Bytes + Page - 1) / Page;
    Size = (Pages + 1) * Page;
    Start = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Start == MAP_FAILED)
        throw std::bad_alloc();
    Guard = static_cast<char*>(Start) + Pages * Page;
    if (mprotect(Guard, Page, PROT_NONE) != 0) {
        munmap(Start, Size);
        throw std::bad_alloc();
    }
}

TGuardedRegion::~TGuardedRegion()
{
    munmap(Start, Size);
}
