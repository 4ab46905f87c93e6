// Sequences of preference writes with arbitrary keys and values. After the sequence the
// store, a fresh store over the same database and a plain map must all agree.
#include "FuzzSupport.h"

#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Reads length-prefixed pieces from the input.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool Empty() const { return _at >= _size; }
    // Reads past the end give 0, so a truncated input still decodes: a missing length means an
    // empty piece.
    uint8_t Byte() { return Empty() ? 0 : _data[_at++]; }
    std::string Piece() {
        // A piece has at most 47 bytes; a length byte of 50 asks for 2. It comes out shorter when
        // the input ends first.
        size_t length = Byte() % 48;
        std::string out;
        while (length-- > 0 && !Empty()) out += static_cast<char>(Byte());
        return out;
    }
    int32_t Int() {
        uint32_t value = 0;
        // Highest byte first: 00 00 01 02 gives 258. The shifting is done unsigned so that no
        // signed overflow can occur.
        for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
        return static_cast<int32_t>(value);
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

using Model = std::map<std::string, engine::PreferenceValue>;

// Walks the keys used in the sequence rather than the model, so a deleted key that is still
// present in the store is caught too.
void Agree(const engine::PreferenceStore& store, const Model& model, const std::map<std::string, bool>& keys) {
    for (auto& [key, unused] : keys) {
        auto it = model.find(key);
        if (store.HasKey(key) != (it != model.end())) std::abort();
        if (it == model.end()) continue;
        if (const auto* number = std::get_if<int32_t>(&it->second)) {
            // The default differs from the expected number in its lowest bit, 7 for 6, so a store
            // that merely returns its default cannot pass.
            if (store.GetInt(key, *number ^ 1) != *number) std::abort();
        } else if (store.GetString(key, "\x01") != std::get<std::string>(it->second)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto database = std::make_shared<engine::SqliteDatabase>();
    engine::SqlitePreferenceStore store(database);
    Model model;
    // Used as a set: the bool carries no meaning. Keys stay here after deletion.
    std::map<std::string, bool> keys;
    Reader in(data, size);
    while (!in.Empty()) {
        const uint8_t op = in.Byte() % 5;
        std::string key = in.Piece();
        keys[key] = true;
        switch (op) {
        case 0: {
            int32_t value = in.Int();
            store.SetInt(key, value);
            model[key] = value;
            break;
        }
        case 1: {
            std::string value = in.Piece();
            store.SetString(key, value);
            model[key] = value;
            break;
        }
        case 2:
            store.DeleteKey(key);
            model.erase(key);
            break;
        case 3:
            // Only one byte value in eight clears everything, which lets longer sequences build up
            // state. An exhausted input reads as 0 and does clear.
            if (in.Byte() % 8 == 0) {
                store.DeleteAll();
                model.clear();
            }
            break;
        default: {
            std::string blob = in.Piece();
            // The save shares its key with the preferences but is not entered in the model, so the
            // final check fails if writing it disturbs a preference.
            database->WriteSave(key, blob);
            std::string back;
            if (!database->ReadSave(key, back) || back != blob) std::abort();
            break;
        }
        }
    }
    Agree(store, model, keys);
    // A new store over the same database shows that the values reached the database and not just
    // the first store's memory.
    Agree(engine::SqlitePreferenceStore(database), model, keys);
    if (database->PendingWrites() != 0) std::abort();
    return 0;
}
