// The guarded region on Windows: committed pages followed by one of PAGE_NOACCESS.
#include "GuardedBytes.h"

#include <windows.h>

#include <new>

// Rounds the request up to whole pages, commits one page more and takes all access from that last
// page, whose start becomes Guard. With 4096-byte pages, 1 byte takes two pages, and 0 bytes take
// the guard page alone.
TGuardedRegion::TGuardedRegion(std::size_t Bytes)
{
    SYSTEM_INFO System;
    GetSystemInfo(&System);
    const std::size_t Page = System.dwPageSize;
    const std::size_t Pages = (Bytes + Page - 1) / Page;
    Size = (Pages + 1) * Page;
    Start = VirtualAlloc(nullptr, Size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!Start)
        throw std::bad_alloc();
    Guard = static_cast<char*>(Start) + Pages * Page;
    DWORD Old = 0;
    if (!VirtualProtect(Guard, Page, PAGE_NOACCESS, &Old)) {
        // The destructor does not run for a constructor that throws, so the region is released
        // here.
        VirtualFree(Start, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
}

TGuardedRegion::~TGuardedRegion()
{
    // MEM_RELEASE requires a size of 0 and frees the whole reservation.
    VirtualFree(Start, 0, MEM_RELEASE);
}
