// Guarded bytes on Windows: committed pages followed by one of PAGE_NOACCESS.
#include "GuardedBytes.h"

#include <windows.h>

#include <cstring>
#include <new>

TGuardedBytes::TGuardedBytes(std::string_view Bytes) : FSize(Bytes.size())
{
    SYSTEM_INFO System;
    GetSystemInfo(&System);
    const std::size_t Page = System.dwPageSize;
    const std::size_t Pages = (Bytes.size() + Page - 1) / Page;
    FRegionSize = (Pages + 1) * Page;
    FRegion = VirtualAlloc(nullptr, FRegionSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!FRegion)
        throw std::bad_alloc();
    char* const Guard = static_cast<char*>(FRegion) + Pages * Page;
    DWORD Old = 0;
    if (!VirtualProtect(Guard, Page, PAGE_NOACCESS, &Old)) {
        VirtualFree(FRegion, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
    char* const Start = Guard - Bytes.size();
    if (!Bytes.empty())
        std::memcpy(Start, Bytes.data(), Bytes.size());
    FStart = Start;
}

TGuardedBytes::~TGuardedBytes()
{
    VirtualFree(FRegion, 0, MEM_RELEASE);
}
