// Tells the launcher of the test programs under Wine that this one has started: from then on a
// failure is the program's own, never one of Wine's to be tried again.
#include <cstdio>
#include <cstdlib>

namespace {
// Made before main, and before any test, as the program's statics are.
const bool StartTold = [] {
    if (const char* Marker = std::getenv("ROVELLA_STARTED_MARKER"))
        if (std::FILE* File = std::fopen(Marker, "wb"))
            std::fclose(File);
    return true;
}();
} // namespace
