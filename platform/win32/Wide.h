// Texts at the system's API: UTF-8 in the code, UTF-16 for the wide-character functions.
#pragma once

#include <string>

std::wstring Widen(const std::string& Text);
std::string Narrow(const std::wstring& Text);
