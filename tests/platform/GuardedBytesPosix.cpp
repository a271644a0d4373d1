// Guarded bytes on POSIX systems: an anonymous mapping whose last page is made inaccessible.
#include "GuardedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

TGuardedBytes::TGuardedBytes(std::string_view Bytes) : FSize(Bytes.size())
{
    const auto Page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t Pages = (Bytes.size() + Page - 1) / Page;
    FRegionSize = (Pages + 1) * Page;
    FRegion =
        mmap(nullptr, FRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (FRegion == MAP_FAILED)
        throw std::bad_alloc();
    char* const Guard = static_cast<char*>(FRegion) + Pages * Page;
    if (mprotect(Guard, Page, PROT_NONE) != 0) {
        munmap(FRegion, FRegionSize);
        throw std::bad_alloc();
    }
    char* const Start = Guard - Bytes.size();
    if (!Bytes.empty())
        std::memcpy(Start, Bytes.data(), Bytes.size());
    FStart = Start;
}

TGuardedBytes::~TGuardedBytes()
{
    munmap(FRegion, FRegionSize);
}
