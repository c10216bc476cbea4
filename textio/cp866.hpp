//===- cp866.hpp - Compile-time UTF-8 to code page 866 -------------------===//
//
// Every text the programs write is code page 866. Sources hold the texts in
// UTF-8 exactly as the users know them; this header turns them into CP866
// bytes while compiling, so a character outside the code page fails the build.
// The same table turns the console's text into UTF-8 and back at run time
// (--utf8), in the static programs too, which have no iconv.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio {

// Unicode code points of CP866 bytes 0x80..0xFF.
inline constexpr std::array<char32_t, 128> CP866_HIGH = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// One UTF-8 character at the start of `s`: its code point and its length in
// bytes; length 0 when `s` ends inside the character, -1 when its bytes are
// not UTF-8 (a stray or missing continuation byte, an overlong form, a code
// point beyond U+10FFFF).
struct Utf8Char {
  char32_t cp;
  int size;
};

constexpr Utf8Char utf8_char(std::string_view s) {
  if (s.empty()) return {0, 0};
  const unsigned b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return {b0, 1};
  const int extra = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return {0, -1};
  char32_t cp = b0 & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (static_cast<std::size_t>(k) >= s.size()) return {0, 0};
    const unsigned b = static_cast<unsigned char>(s[static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return {0, -1};
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr char32_t LEAST[] = {0, 0x80, 0x800, 0x10000};
  if (cp < LEAST[extra] || cp > 0x10FFFF) return {0, -1};
  return {cp, extra + 1};
}

// Decodes one UTF-8 character at s[i], advancing i. Throws (a build error in a
// constant expression) on malformed input.
consteval char32_t utf8_next(std::string_view s, std::size_t& i) {
  const Utf8Char c = utf8_char(s.substr(i));
  if (c.size == 0) throw "truncated UTF-8 sequence";
  if (c.size < 0) throw "malformed UTF-8 sequence";
  i += static_cast<std::size_t>(c.size);
  return c.cp;
}

// The CP866 byte of code point `cp`, or -1 when the code page has none.
constexpr int cp866_of(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (unsigned k = 0; k < 128; ++k)
    if (CP866_HIGH[k] == cp) return static_cast<int>(0x80 + k);
  return -1;
}

consteval unsigned char cp866_byte(char32_t cp) {
  const int b = cp866_of(cp);
  if (b < 0) throw "character has no code page 866 byte";
  return static_cast<unsigned char>(b);
}

// The UTF-8 bytes of CP866 byte `b` in `out`; returns how many (1 to 3).
constexpr int utf8_of_cp866(unsigned char b, char (&out)[3]) {
  const char32_t cp = b < 0x80 ? b : CP866_HIGH[b - 0x80u];
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (cp >> 12));
  out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp & 0x3F));
  return 3;
}

// A fixed text in CP866 bytes; `size` bytes of `data` are used.
template <std::size_t N>
struct Cp866Text {
  std::array<char, N> data{};
  int size = 0;
  constexpr std::string_view view() const { return {data.data(), static_cast<std::size_t>(size)}; }
};

// cp866("ПPOBEPЬ") -> its CP866 bytes. N bounds the byte count.
template <std::size_t N>
consteval Cp866Text<N> cp866(const char (&utf8)[N]) {
  Cp866Text<N> out;
  std::string_view s(utf8, N - 1);
  std::size_t i = 0;
  while (i < s.size()) out.data[out.size++] = static_cast<char>(cp866_byte(utf8_next(s, i)));
  return out;
}

}  // namespace textio
