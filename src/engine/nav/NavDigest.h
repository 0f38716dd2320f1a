#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace eng {

/// A SHA-256 digest fed piece by piece. A stored navigation mesh carries one of everything it
/// was baked from, so that any change to those inputs shows, and one of its own bytes, so that a
/// damaged file shows.
class NavDigest {
 public:
  using Value = std::array<std::uint8_t, 32>;

  NavDigest();

  void Add(std::span<const std::uint8_t> bytes);
  /// Adds the bytes of a plain value (or array of them) as they lie in memory: the digest is
  /// one of this machine's numbers, and a machine that lays them out otherwise bakes afresh.
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void AddRaw(std::span<const T> values) {
    Add({reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()});
  }
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void AddValue(const T& value) { AddRaw(std::span<const T>(&value, 1)); }

  /// The digest of everything added; the object starts over afterwards.
  Value Finish();

  /// The whole digest in lower-case hex, or its first `digits` hex digits.
  static std::string Hex(const Value& value, std::size_t digits = 64);
  /// The digest of `bytes` alone.
  static Value Of(std::span<const std::uint8_t> bytes);

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace eng
