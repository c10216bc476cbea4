//===- decimal.cpp - Exact digits of the extreme doubles -----------------===//
//
// floor(M 2^E 10^k) when the product needs more than 128 bits on the way:
// an unsigned integer of up to 1280 bits in 32-bit limbs, on the stack.
//
//===----------------------------------------------------------------------===//
#include "decimal.hpp"

#include <array>
#include <cstdint>

namespace textio::decimal_detail {
namespace {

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

}  // namespace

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

}  // namespace textio::decimal_detail
