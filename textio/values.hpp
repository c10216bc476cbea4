//===- values.hpp - Item lists of reads and writes ------------------------===//
//
// A read or write takes scalars, whole arrays and index ranges as items; each
// counts as its elements in order. These small descriptors carry them to the
// non-template engines without copying.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <span>

namespace textio {

enum class ValueType : std::uint8_t { i16, i32, f32, f64, chars };

// Values written against a layout: `count` elements of `type` at `data`.
// For chars each element is `size` bytes.
struct OutValues {
  ValueType type;
  std::uint16_t size;
  int count;
  const void* data;
};

// Items filled by a read: `count` elements of `type` at `data`.
struct InItems {
  ValueType type;
  std::uint16_t size;
  int count;
  void* data;
};

inline OutValues out_values(const std::int16_t& v) { return {ValueType::i16, 2, 1, &v}; }
inline OutValues out_values(const std::int32_t& v) { return {ValueType::i32, 4, 1, &v}; }
inline OutValues out_values(const float& v) { return {ValueType::f32, 4, 1, &v}; }
inline OutValues out_values(const double& v) { return {ValueType::f64, 8, 1, &v}; }
inline OutValues out_values(std::span<const std::int16_t> v) { return {ValueType::i16, 2, static_cast<int>(v.size()), v.data()}; }
inline OutValues out_values(std::span<const std::int32_t> v) { return {ValueType::i32, 4, static_cast<int>(v.size()), v.data()}; }
inline OutValues out_values(std::span<const float> v) { return {ValueType::f32, 4, static_cast<int>(v.size()), v.data()}; }
inline OutValues out_values(std::span<const double> v) { return {ValueType::f64, 8, static_cast<int>(v.size()), v.data()}; }
template <std::size_t L>
OutValues out_values(std::span<const std::array<char, L>> v) {
  return {ValueType::chars, static_cast<std::uint16_t>(L), static_cast<int>(v.size()), v.data()};
}
template <class T, std::size_t N>
OutValues out_values(const std::array<T, N>& a) { return out_values(std::span<const T>(a)); }
template <class T>
OutValues out_values(std::span<T> v) { return out_values(std::span<const T>(v)); }

inline InItems in_items(std::int16_t& v) { return {ValueType::i16, 2, 1, &v}; }
inline InItems in_items(std::int32_t& v) { return {ValueType::i32, 4, 1, &v}; }
inline InItems in_items(float& v) { return {ValueType::f32, 4, 1, &v}; }
inline InItems in_items(std::span<std::int16_t> v) { return {ValueType::i16, 2, static_cast<int>(v.size()), v.data()}; }
inline InItems in_items(std::span<std::int32_t> v) { return {ValueType::i32, 4, static_cast<int>(v.size()), v.data()}; }
inline InItems in_items(std::span<float> v) { return {ValueType::f32, 4, static_cast<int>(v.size()), v.data()}; }
template <std::size_t L>
InItems in_items(std::span<std::array<char, L>> v) {
  return {ValueType::chars, static_cast<std::uint16_t>(L), static_cast<int>(v.size()), v.data()};
}

// Elements first..last (counted from 1, inclusive) of an array, the range of
// an implied loop: empty when last < first, as a loop to a count of 0 or less.
template <class T>
std::span<T> elements(std::span<T> a, int first, int last) {
  if (last < first) return {};
  if (first < 1 || static_cast<std::size_t>(last) > a.size()) std::abort();  // a caller bug, never data
  return a.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}
template <class T, std::size_t N>
std::span<T> elements(std::array<T, N>& a, int first, int last) {
  return elements(std::span<T>(a), first, last);
}
template <class T, std::size_t N>
std::span<const T> elements(const std::array<T, N>& a, int first, int last) {
  return elements(std::span<const T>(a), first, last);
}

}  // namespace textio
