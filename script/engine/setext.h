// Engine strings are UTF-16; the product's texts cross in its code page 5.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// length -1: up to the terminating zero. A text that does not convert gives "". The page is
// the kernel's: 5 where the engine meets the product, 1 for the user interface's windows.
inline constexpr uintptr_t kSEProductPage = 5;
inline constexpr uintptr_t kSEInterfacePage = 1;
std::u16string SEWideOf(const char* text, int32_t length = -1, uintptr_t page = kSEProductPage);
std::string SENarrowOf(std::u16string_view text, uintptr_t page = kSEProductPage);
// Case-insensitive comparison of names (ASCII letters folded, as the dialect's names are).
bool SESameName(std::u16string_view a, std::u16string_view b);
