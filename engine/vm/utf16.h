#pragma once
// Text conversion between the game's UTF-8 and the host VM's UTF-16 strings.
// Both directions are total: malformed input (a stray continuation byte, an
// overlong form, a lone surrogate) becomes U+FFFD instead of failing, so a
// host message is never cut short by one bad character.
#include <string>

namespace engine::vm {

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const char16_t* units, size_t count);

}  // namespace engine::vm
