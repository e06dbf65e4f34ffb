// Dataset texts as UTF-8.
#include "TextEncoding.h"

// Turns 8-bit text into UTF-8 and escapes it for markup. Utf8Text walks the bytes once and asks
// Utf8SequenceLength, at each byte from 0x80 up, whether to copy a sequence whole or convert that
// one byte. MarkupText works on the result.
int Utf8SequenceLength(const unsigned char* p) {
  int n = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : 0;
  if (n == 0) return 0;
  // The first mismatch ends the check, so a sequence cut off by the terminating zero is not read
  // past it.
  for (int k = 1; k < n; k++)
    if ((p[k] & 0xC0) != 0x80) return 0;
  if (n == 3 && p[0] == 0xE0 && p[1] < 0xA0) return 0;   // overlong
  if (n == 3 && p[0] == 0xED && p[1] >= 0xA0) return 0;  // surrogates
  if (n == 4 && p[0] == 0xF0 && p[1] < 0x90) return 0;   // overlong
  if (n == 4 && p[0] == 0xF4 && p[1] >= 0x90) return 0;  // beyond U+10FFFF
  return n;
}

std::string Utf8Text(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
  while (*p != 0) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
      continue;
    }
    const int n = Utf8SequenceLength(p);
    if (n > 0) {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
      continue;
    }
    // Latin-1 0xE9 becomes 0xC3 0xA9: the top two bits go into the lead byte, the low six into the
    // second.
    out += static_cast<char>(0xC0 | (*p >> 6));
    out += static_cast<char>(0x80 | (*p & 0x3F));
    p++;
  }
  return out;
}

std::string MarkupText(const std::string& raw) {
  const std::string text = Utf8Text(raw);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      // Without the cast, a signed char from 0x80 up would be negative and blanked, destroying
      // multi-byte characters.
      default: out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' ? ' ' : c;
    }
  }
  return out;
}
