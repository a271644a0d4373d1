// A new, empty folder in the system's folder for temporary files, made for one test.
#pragma once

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

// A folder named Prefix and a random number that did not exist before, as mkdtemp makes one, on
// every system. Empty when none could be made.
inline std::filesystem::path MakeTemporaryFolder(const std::string& Prefix)
{
    namespace fs = std::filesystem;
    std::error_code Error;
    const fs::path Parent = fs::temp_directory_path(Error);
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
