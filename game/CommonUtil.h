#pragma once
// Small generic helpers.

namespace game {

struct CommonUtil {
    // Overwrites the value of a present key, else adds it; returns the dictionary.
    template <class Map, class Key, class Value>
    static Map& AddReplace(Map& dictionary, const Key& key, Value&& value) {
        dictionary.insert_or_assign(key, static_cast<Value&&>(value));
        return dictionary;
    }
};

}  // namespace game
