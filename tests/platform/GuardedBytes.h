// Bytes that end right before a page the process may not touch, so that a read one byte past
// them faults at once instead of finding whatever memory lies there.
#pragma once

#include <cstddef>
#include <string_view>

class TGuardedBytes
{
public:
    explicit TGuardedBytes(std::string_view Bytes);
    ~TGuardedBytes();
    TGuardedBytes(const TGuardedBytes&) = delete;
    TGuardedBytes& operator=(const TGuardedBytes&) = delete;

    // The copy of the bytes; empty (and never null) for none.
    std::string_view View() const { return {FStart, FSize}; }

private:
    void* FRegion = nullptr;
    std::size_t FRegionSize = 0;
    const char* FStart = nullptr;
    std::size_t FSize = 0;
};
