#pragma once
// The table of the model's stored fields: for each, the key it is stored under ("%d" in the
// key of an array stands for the element's index), its default on a first run, and whether
// the model's save writes it or a game writes it through at once. Run-time fields are not in
// the table.

#include <cstdint>
#include <span>
#include <string>

namespace shell {

class GameModel;

enum class Written {
    OnSave,  // by `GameModel::saveGame`, when the app goes to the background
    AtOnce,  // through `GameModel::writeThrough`, whenever the value changes
};

// The storage of one field in a model: bools or ints, one or an array of them.
struct FieldView {
    bool* bools = nullptr;
    int32_t* ints = nullptr;
    int count = 0;

    bool isBool() const { return bools != nullptr; }
    // Whether `p` points into the field's storage, and at which element.
    int indexOf(const void* p) const;
};

struct StoredField {
    const char* key;
    int32_t fallback;
    Written written;
    FieldView (*view)(GameModel&);
};

// Keys are formatted into buffers of this size, as the store's callers have always done.
inline constexpr size_t kKeyBufferSize = 32;

std::span<const StoredField> storedFields();

// The key of element `index` (the key itself for a single value); "" when it would not fit
// a key buffer.
std::string keyFor(const StoredField& field, int index);

}  // namespace shell
