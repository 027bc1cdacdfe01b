// A sequence of engine objects that holds one reference to each element: retained on insert,
// released on erase, replace, clear and destruction. Elements are Ref-derived pointers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace engine {

/// `T` is a pointer to a Ref-derived class, e.g. Vector<Node*>. Null elements are refused (the
/// insert does nothing). Not thread-safe. Iterators and indexes are invalidated by any insert or
/// erase; releasing an element may destroy it, so do not keep raw pointers past an erase.
template <typename T>
class Vector {
  static_assert(std::is_pointer<T>::value, "Vector holds pointers to Ref-derived objects");

 public:
  using const_iterator = typename std::vector<T>::const_iterator;
  using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

  Vector() = default;
  explicit Vector(std::size_t capacity) { data_.reserve(capacity); }
  Vector(std::initializer_list<T> items) {
    for (T item : items) pushBack(item);
  }
  Vector(const Vector& other) : data_(other.data_) { retainAll(); }
  Vector(Vector&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      std::vector<T> old;
      old.swap(data_);
      data_ = other.data_;
      retainAll();
      for (T item : old) item->release();  // after retaining, so self-shared items survive
    }
    return *this;
  }
  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      clear();
      data_.swap(other.data_);
    }
    return *this;
  }
  ~Vector() { clear(); }

  [[nodiscard]] const_iterator begin() const { return data_.begin(); }
  [[nodiscard]] const_iterator end() const { return data_.end(); }
  [[nodiscard]] const_reverse_iterator rbegin() const { return data_.rbegin(); }
  [[nodiscard]] const_reverse_iterator rend() const { return data_.rend(); }
  [[nodiscard]] std::size_t size() const { return data_.size(); }
  [[nodiscard]] bool empty() const { return data_.empty(); }
  [[nodiscard]] std::size_t capacity() const { return data_.capacity(); }
  void reserve(std::size_t n) { data_.reserve(n); }

  /// Element at `index`; null when out of range.
  [[nodiscard]] T at(std::size_t index) const {
    return index < data_.size() ? data_[index] : nullptr;
  }
  [[nodiscard]] T front() const { return data_.empty() ? nullptr : data_.front(); }
  [[nodiscard]] T back() const { return data_.empty() ? nullptr : data_.back(); }
  /// Index of the first occurrence, or -1.
  [[nodiscard]] long getIndex(const std::remove_pointer_t<T>* item) const {
    auto it = std::find(data_.begin(), data_.end(), item);
    return it == data_.end() ? -1 : static_cast<long>(it - data_.begin());
  }
  [[nodiscard]] bool contains(const std::remove_pointer_t<T>* item) const {
    return getIndex(item) >= 0;
  }

  void pushBack(T item) {
    if (item == nullptr) return;
    item->retain();
    data_.push_back(item);
  }
  void pushBack(const Vector& other) {
    for (T item : other.data_) pushBack(item);
  }
  /// Inserts before `index` (clamped to the end).
  void insert(std::size_t index, T item) {
    if (item == nullptr) return;
    item->retain();
    data_.insert(data_.begin() + static_cast<long>(std::min(index, data_.size())), item);
  }
  void popBack() {
    if (data_.empty()) return;
    T item = data_.back();
    data_.pop_back();
    item->release();
  }
  /// Erases the first (or every) occurrence of `item`. Warning: may destroy it.
  void eraseObject(const std::remove_pointer_t<T>* item, bool removeAll = false) {
    for (auto it = data_.begin(); it != data_.end();) {
      if (*it == item) {
        T found = *it;
        it = data_.erase(it);
        found->release();
        if (!removeAll) return;
      } else {
        ++it;
      }
    }
  }
  /// Erases the element at `index` (ignored when out of range). Warning: may destroy it.
  void erase(std::size_t index) {
    if (index >= data_.size()) return;
    T item = data_[index];
    data_.erase(data_.begin() + static_cast<long>(index));
    item->release();
  }
  /// Releases every element (in order) and empties the vector.
  void clear() {
    std::vector<T> old;
    old.swap(data_);
    for (T item : old) item->release();
  }
  /// Replaces the element at `index` (ignored when out of range or null).
  void replace(std::size_t index, T item) {
    if (index >= data_.size() || item == nullptr) return;
    item->retain();
    T old = data_[index];
    data_[index] = item;
    old->release();
  }
  void swap(std::size_t a, std::size_t b) {
    if (a < data_.size() && b < data_.size()) std::swap(data_[a], data_[b]);
  }
  void reverse() { std::reverse(data_.begin(), data_.end()); }
  /// Stable sort by `less`; references are untouched.
  template <typename Less>
  void sort(Less less) {
    std::stable_sort(data_.begin(), data_.end(), less);
  }
  /// The elements, for read-only walks.
  [[nodiscard]] const std::vector<T>& data() const { return data_; }

 private:
  void retainAll() {
    for (T item : data_) item->retain();
  }

  std::vector<T> data_;
};

}  // namespace engine
