// Texts between the layer's single-byte interface (the system code page of the "A"
// functions) and the two-byte characters that controls keep internally.
#pragma once

#include <string>
#include <string_view>

// The system code page's bytes as two-byte characters (unmapped bytes become U+FFFD).
std::u16string W32AnsiToWide(std::string_view text);
// Two-byte characters as the system code page's bytes (unmapped characters become "?").
std::string W32WideToAnsi(std::u16string_view text);
// The code points of a UTF-8 text; a broken sequence becomes U+FFFD.
std::u32string W32Utf8CodePoints(std::string_view text);
// One character as the system code page's bytes; false when the code page has no place for it.
bool W32CodePointToAnsi(char32_t c, std::string* bytes);
