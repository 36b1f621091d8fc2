#pragma once
// A list that retains its members while they are listed, whether or not they are also in
// the node tree: games keep their pieces in such lists and remove nodes from the tree
// while the list still holds them.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Log.h"

namespace engine {

template <typename T>
class RefList {
  public:
    static constexpr std::ptrdiff_t npos = -1;

    RefList() = default;
    RefList(const RefList&) = default;
    RefList(RefList&&) noexcept = default;
    RefList& operator=(const RefList&) = default;
    RefList& operator=(RefList&&) noexcept = default;

    // Null members are refused: they would only turn up later as a crash.
    void append(T* object) {
        if (!refuseNull(object, "append")) items_.emplace_back(object);
    }
    void appendAll(const RefList& other) {
        if (&other == this) {
            auto copy = other.items_;
            items_.insert(items_.end(), copy.begin(), copy.end());
            return;
        }
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    }
    // An index past the end appends, with a log line.
    void insert(size_t index, T* object) {
        if (refuseNull(object, "insert")) return;
        if (index > items_.size()) {
            logf(LogLevel::Warn, "engine", "RefList::insert at %zu past size %zu: appended", index,
                 items_.size());
            index = items_.size();
        }
        items_.emplace(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    // Removes the first occurrence; returns whether there was one.
    bool remove(T* object) {
        std::ptrdiff_t i = indexOf(object);
        if (i == npos) return false;
        items_.erase(items_.begin() + i);
        return true;
    }
    void removeAt(size_t index) {
        if (index >= items_.size()) {
            logf(LogLevel::Warn, "engine", "RefList::removeAt %zu out of range (size %zu)", index,
                 items_.size());
            return;
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void removeLast() {
        if (!items_.empty()) items_.pop_back();
    }
    bool contains(const T* object) const { return indexOf(object) != npos; }
    std::ptrdiff_t indexOf(const T* object) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == object) return static_cast<std::ptrdiff_t>(i);
        return npos;
    }
    // Out of range gives null and a log line.
    T* at(size_t index) const {
        if (index >= items_.size()) {
            logf(LogLevel::Warn, "engine", "RefList::at %zu out of range (size %zu)", index,
                 items_.size());
            return nullptr;
        }
        return items_[index].get();
    }
    T* operator[](size_t index) const { return at(index); }
    T* first() const { return items_.empty() ? nullptr : items_.front().get(); }
    T* last() const { return items_.empty() ? nullptr : items_.back().get(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void swap(size_t i, size_t j) {
        if (i >= items_.size() || j >= items_.size()) {
            logf(LogLevel::Warn, "engine", "RefList::swap %zu, %zu out of range (size %zu)", i, j,
                 items_.size());
            return;
        }
        std::swap(items_[i], items_[j]);
    }
    void clear() { items_.clear(); }

    // Iteration yields plain pointers.
    class const_iterator {
      public:
        using difference_type = std::ptrdiff_t;
        using value_type = T*;
        explicit const_iterator(typename std::vector<Strong<T>>::const_iterator it) : it_(it) {}
        T* operator*() const { return it_->get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }

      private:
        typename std::vector<Strong<T>>::const_iterator it_;
    };
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

  private:
    static bool refuseNull(T* object, const char* what) {
        if (object) return false;
        logf(LogLevel::Warn, "engine", "RefList::%s of a null object ignored", what);
        return true;
    }

    std::vector<Strong<T>> items_;
};

}  // namespace engine
