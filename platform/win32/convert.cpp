/*
 * Turns UTF-8 into the UTF-16 the wide Win32 calls take, measuring first; empty or unconvertible
 * input gives an empty string.
 */
#include "platform/win32/internal.h"

namespace plat::win32 {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

}  // namespace plat::win32
