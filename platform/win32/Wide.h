// Texts at the system's API: UTF-8 in the code, UTF-16 for the wide-character functions.
#pragma once

#include <string>

namespace Win32Backend {

std::wstring Widen(const std::string& Text);
std::string Narrow(const std::wstring& Text);

} // namespace Win32Backend
