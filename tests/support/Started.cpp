// Tells the launcher of the test programs under Wine that this one has started: from then on a
// failure is the program's own, never one of Wine's to be tried again.
#include <cstdio>
#include <cstdlib>

namespace {

// The loader calls a program's TLS callbacks once the DLLs it imports (the C run-time library's
// among them) are ready, and before the program's entry point, which runs every static
// initialiser: the game's libraries' as well as the program's own, in whatever order the linker
// gave them. So the marker is made before any code of the program's own can fail.
void __stdcall TellStarted(void*, unsigned long Reason, void*)
{
    const unsigned long ProcessAttach = 1; // the process's start, not a thread's
    if (Reason != ProcessAttach)
        return;
    if (const char* Marker = std::getenv("ROVELLA_STARTED_MARKER"))
        if (std::FILE* File = std::fopen(Marker, "wb"))
            std::fclose(File);
}

// The linker gathers the sections .CRT$XLA to .CRT$XLZ, in the order of their names, into the
// program's list of TLS callbacks, which mingw-w64's run-time library opens (A) and closes (Z);
// B comes before its own callbacks.
__attribute__((section(".CRT$XLB"), used)) void(__stdcall* const StartTold)(void*, unsigned long,
                                                                            void*) = TellStarted;

} // namespace
