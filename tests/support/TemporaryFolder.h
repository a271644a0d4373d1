// A new, empty folder in the system's folder for temporary files, made for one test.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

// A folder named Prefix and a random number that did not exist before, as mkdtemp makes one, on
// every system. It is made in ROVELLA_TEST_TEMP when that is set (Wine takes its temporary folder
// from its own registry, never from the caller's environment). Empty when none could be made.
inline std::filesystem::path MakeTemporaryFolder(const std::string& Prefix)
{
    namespace fs = std::filesystem;
    std::error_code Error;
    const char* Chosen = std::getenv("ROVELLA_TEST_TEMP");
    const fs::path Parent =
        Chosen && *Chosen ? fs::path(Chosen).make_preferred() : fs::temp_directory_path(Error);
    if (Error)
        return {};
    std::mt19937_64 Generator(std::random_device{}() ^
                              static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const fs::path Folder = Parent / (Prefix + std::to_string(Generator()));
        if (fs::create_directory(Folder, Error))
            return Folder;
    }
    return {};
}
