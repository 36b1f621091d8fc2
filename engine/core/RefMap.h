#pragma once
// A name map that retains its values; inserting under a name that is taken releases the
// value it held.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Log.h"

namespace engine {

template <typename T>
class RefMap {
  public:
    // Null values are refused with a log line (the old value, if any, stays).
    void insert(std::string_view name, T* object) {
        if (!object) {
            logf(LogLevel::Warn, "engine", "RefMap::insert of a null object under \"%.*s\" ignored",
                 int(name.size()), name.data());
            return;
        }
        auto it = items_.find(name);
        if (it == items_.end())
            items_.emplace(std::string(name), Strong<T>(object));
        else
            it->second = Strong<T>(object);  // retains the new value before releasing the old
    }
    T* at(std::string_view name) const {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second.get();
    }
    bool contains(std::string_view name) const { return items_.find(name) != items_.end(); }
    bool remove(std::string_view name) {
        auto it = items_.find(name);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        out.reserve(items_.size());
        for (const auto& [name, value] : items_) out.push_back(name);
        return out;
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    template <typename F>
    void forEach(F&& visit) const {
        for (const auto& [name, value] : items_) visit(name, value.get());
    }

  private:
    std::map<std::string, Strong<T>, std::less<>> items_;
};

}  // namespace engine
