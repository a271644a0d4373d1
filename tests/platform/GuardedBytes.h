// Bytes that end right before a page the process may not touch, so that a read one byte past
// them faults at once instead of finding whatever memory lies there.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// The system's part: enough readable, writable pages for Bytes, followed by one that faults, at
// Guard. Throws std::bad_alloc when the system refuses.
struct TGuardedRegion
{
    explicit TGuardedRegion(std::size_t Bytes);
    ~TGuardedRegion();
    TGuardedRegion(const TGuardedRegion&) = delete;
    TGuardedRegion& operator=(const TGuardedRegion&) = delete;

    void* Start = nullptr;
    std::size_t Size = 0;
    char* Guard = nullptr;
};

class TGuardedBytes
{
public:
    explicit TGuardedBytes(std::string_view Bytes) : FRegion(Bytes.size()), FSize(Bytes.size())
    {
        if (!Bytes.empty())
            std::memcpy(FRegion.Guard - Bytes.size(), Bytes.data(), Bytes.size());
        FStart = FRegion.Guard - Bytes.size();
    }

    // The copy of the bytes; empty (and never null) for none.
    std::string_view View() const { return {FStart, FSize}; }

private:
    TGuardedRegion FRegion;
    const char* FStart = nullptr;
    std::size_t FSize;
};
