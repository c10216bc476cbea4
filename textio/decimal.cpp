//===- decimal.cpp - First 16 decimal digits of a double -----------------===//
//
// A finite double is M x 2^E. Its first 17 digits are T = floor(M 2^E 10^k)
// for the k that puts T in [10^16, 10^17). For the values the programs print
// M 5^k (or M 2^E / 10^-k) fits in 128 bits and T costs a multiply and a
// shift; the rest of the range (tiny and huge doubles, tiny floats) goes
// through a small fixed-size big integer on the stack.
//
//===----------------------------------------------------------------------===//
#include "decimal.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace textio {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t TEN_16 = 10'000'000'000'000'000ull;
constexpr std::uint64_t TEN_17 = 100'000'000'000'000'000ull;

// The largest k with 5^k below 2^128.
constexpr int MAX_POW5 = 55;

constexpr auto POW5 = [] {
  std::array<u128, MAX_POW5 + 1> t{};
  t[0] = 1;
  for (int i = 1; i <= MAX_POW5; ++i) t[i] = t[i - 1] * 5;
  return t;
}();

constexpr int bit_width128(u128 x) {
  int n = 0;
  while (x != 0) {
    x >>= 1;
    ++n;
  }
  return n;
}

constexpr auto POW5_BITS = [] {
  std::array<std::uint8_t, MAX_POW5 + 1> t{};
  for (int i = 0; i <= MAX_POW5; ++i) t[i] = static_cast<std::uint8_t>(bit_width128(POW5[i]));
  return t;
}();

// 10^0 .. 10^38, the powers that fit in 128 bits.
constexpr auto POW10 = [] {
  std::array<u128, 39> t{};
  t[0] = 1;
  for (int i = 1; i < 39; ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// --- the slow path: an unsigned integer of up to 1280 bits ------------------

// M 2^E of the largest double needs 1024 bits, M 5^k of the smallest 843.
constexpr int LIMBS = 40;

struct Big {
  std::array<std::uint32_t, LIMBS + 2> limb{};  // little end first; 2 spare zeros
  int size = 0;                                  // limbs in use
};

void multiply(Big& b, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (int i = 0; i < b.size; ++i) {
    const std::uint64_t p = std::uint64_t{b.limb[i]} * m + carry;
    b.limb[i] = static_cast<std::uint32_t>(p);
    carry = p >> 32;
  }
  if (carry != 0) b.limb[b.size++] = static_cast<std::uint32_t>(carry);
}

// Drops the remainder: floor(floor(a / p) / q) = floor(a / pq).
void divide(Big& b, std::uint32_t m) {
  std::uint64_t rest = 0;
  for (int i = b.size - 1; i >= 0; --i) {
    const std::uint64_t cur = (rest << 32) | b.limb[i];
    b.limb[i] = static_cast<std::uint32_t>(cur / m);
    rest = cur % m;
  }
  while (b.size > 0 && b.limb[b.size - 1] == 0) --b.size;
}

void shift_left(Big& b, int bits) {
  const int words = bits / 32;
  const int r = bits % 32;
  if (b.size == 0) return;
  int top = b.size - 1 + words;
  b.limb[top + 1] = 0;
  for (int i = b.size - 1; i >= 0; --i) {
    const std::uint64_t v = std::uint64_t{b.limb[i]} << r;
    b.limb[i + words + 1] |= static_cast<std::uint32_t>(v >> 32);
    b.limb[i + words] = static_cast<std::uint32_t>(v);
  }
  for (int i = 0; i < words; ++i) b.limb[i] = 0;
  b.size = b.limb[top + 1] != 0 ? top + 2 : top + 1;
}

// The 64 bits of b starting at bit `s`; the caller knows nothing is above.
std::uint64_t bits_from(const Big& b, int s) {
  const int q = s / 32;
  if (q >= b.size) return 0;
  const u128 v = u128{b.limb[q]} | (u128{b.limb[q + 1]} << 32) | (u128{b.limb[q + 2]} << 64);
  return static_cast<std::uint64_t>(v >> (s % 32));
}

constexpr std::array<std::uint32_t, 14> POW5_32 = {
    1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625,
    48828125, 244140625, 1220703125};

// floor(M 2^E 10^k) through the big integer.
std::uint64_t scaled_big(std::uint64_t M, int E, int k) {
  Big b;
  b.limb[0] = static_cast<std::uint32_t>(M);
  b.limb[1] = static_cast<std::uint32_t>(M >> 32);
  b.size = b.limb[1] != 0 ? 2 : 1;
  int twos = E;  // power of two still to apply
  if (k >= 0) {
    // 10^k = 5^k 2^k
    for (int j = k; j > 0; j -= 13) multiply(b, POW5_32[j < 13 ? j : 13]);
    twos += k;
  } else {
    if (twos > 0) shift_left(b, twos);
    twos = 0;
    for (int j = -k; j > 0; j -= 9) divide(b, static_cast<std::uint32_t>(POW10[j < 9 ? j : 9]));
  }
  if (twos > 0) {
    shift_left(b, twos);
    twos = 0;
  }
  return bits_from(b, -twos);
}

}  // namespace

Decimal16 decimal16(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t M;
  int E;
  if (biased == 0) {
    if (fraction == 0) return {0, 0};
    M = fraction;
    E = -1074;
  } else {
    M = fraction | (std::uint64_t{1} << 52);
    E = biased - 1075;
  }
  // Fewer bits in M keep more values on the fast path (every float does
  // down to about 1e-27).
  const int zeros = std::countr_zero(M);
  M >>= zeros;
  E += zeros;

  // 2^(b-1) <= value < 2^b gives the decimal exponent exactly or one low.
  const int mbits = std::bit_width(M);
  const int b = mbits + E;
  int X = ((b - 1) * 315653 >> 20) + 1;
  const int k = 17 - X;

  std::uint64_t T;
  if (E >= 0) {
    if (k >= 0)
      T = (M << E) * static_cast<std::uint64_t>(POW10[k]);  // value below 10^18
    else if (b <= 128)
      T = static_cast<std::uint64_t>((u128{M} << E) / POW10[-k]);
    else
      T = scaled_big(M, E, k);
  } else if (k <= MAX_POW5 && mbits + POW5_BITS[k] <= 128) {
    // k >= 1 here: a value with E < 0 is below 2^53
    const u128 p = u128{M} * POW5[k];
    const int s = -E - k;
    T = static_cast<std::uint64_t>(s >= 0 ? p >> s : p << -s);
  } else {
    T = scaled_big(M, E, k);
  }

  if (T >= TEN_17) {
    T /= 10;
    ++X;
  }
  std::uint64_t D = (T + 5) / 10;
  if (D == TEN_16) {
    D /= 10;
    ++X;
  }
  return {D, X};
}

}  // namespace textio
