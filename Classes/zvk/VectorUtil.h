// List helper of the layout runtime: membership of a pointer in a list of pointers.
#pragma once

/// Static list helpers; header-only because they are templates over the list type.
class VectorUtil {
 public:
  VectorUtil() = delete;

  /// True when `item` is an entry of `list` (compared as addresses). `list` is any range of
  /// pointers: a std::vector<T*>, an engine retaining vector, an array. A null `item` is found
  /// only if the list holds a null entry.
  template <typename List, typename T>
  [[nodiscard]] static bool contains(const List& list, const T* item) {
    for (const auto& entry : list) {
      if (entry == item) return true;
    }
    return false;
  }
};
