// A key-to-object map that holds one reference to each value: retained on insert, released on
// erase, replacement, clear and destruction. Values are Ref-derived pointers.
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

/// `V` is a pointer to a Ref-derived class, e.g. Map<std::string, Texture2D*>. Null values are
/// refused (the insert does nothing). Not thread-safe; erasing may destroy the value.
template <typename K, typename V>
class Map {
  static_assert(std::is_pointer<V>::value, "Map holds pointers to Ref-derived objects");

 public:
  using const_iterator = typename std::unordered_map<K, V>::const_iterator;

  Map() = default;
  Map(const Map& other) : data_(other.data_) { retainAll(); }
  Map(Map&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
  Map& operator=(const Map& other) {
    if (this != &other) {
      std::unordered_map<K, V> old;
      old.swap(data_);
      data_ = other.data_;
      retainAll();
      for (auto& entry : old) entry.second->release();
    }
    return *this;
  }
  Map& operator=(Map&& other) noexcept {
    if (this != &other) {
      clear();
      data_.swap(other.data_);
    }
    return *this;
  }
  ~Map() { clear(); }

  [[nodiscard]] const_iterator begin() const { return data_.begin(); }
  [[nodiscard]] const_iterator end() const { return data_.end(); }
  [[nodiscard]] std::size_t size() const { return data_.size(); }
  [[nodiscard]] bool empty() const { return data_.empty(); }

  /// Stores `value` under `key`, releasing a previous value.
  void insert(const K& key, V value) {
    if (value == nullptr) return;
    value->retain();
    auto it = data_.find(key);
    if (it == data_.end()) {
      data_.emplace(key, value);
    } else {
      V old = it->second;
      it->second = value;
      old->release();
    }
  }
  /// The value under `key`, or null.
  [[nodiscard]] V at(const K& key) const {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : it->second;
  }
  [[nodiscard]] const_iterator find(const K& key) const { return data_.find(key); }
  [[nodiscard]] bool contains(const K& key) const { return data_.find(key) != data_.end(); }
  /// Removes `key`; returns whether it was present. Warning: may destroy the value.
  bool erase(const K& key) {
    auto it = data_.find(key);
    if (it == data_.end()) return false;
    V old = it->second;
    data_.erase(it);
    old->release();
    return true;
  }
  void clear() {
    std::unordered_map<K, V> old;
    old.swap(data_);
    for (auto& entry : old) entry.second->release();
  }
  [[nodiscard]] std::vector<K> keys() const {
    std::vector<K> result;
    result.reserve(data_.size());
    for (auto& entry : data_) result.push_back(entry.first);
    return result;
  }

 private:
  void retainAll() {
    for (auto& entry : data_) entry.second->retain();
  }

  std::unordered_map<K, V> data_;
};

}  // namespace engine
