#pragma once
// Run-time construction of containers and delegate types for the scripts: arrays, lists and maps
// of a given element type (through the untyped list and map interfaces), and the action and
// callback delegate types made from a list of parameter types.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scripting/HostTypes.h"

// Elements are converted to the element type when stored (a value that does not convert throws
// std::invalid_argument naming the value and the type).
class HostArray {
public:
    HostArray(hosttypes::TypePtr itemType, int length);
    int Length() const { return static_cast<int>(items_.size()); }
    hosttypes::Boxed GetValue(int index) const;
    void SetValue(const hosttypes::Boxed& value, int index);

protected:
    hosttypes::Boxed Fit(const hosttypes::Boxed& value) const;
    void Check(int index, size_t count) const;
    hosttypes::TypePtr itemType_;
    std::vector<hosttypes::Boxed> items_;
};

class HostList : public HostArray {
public:
    explicit HostList(hosttypes::TypePtr itemType) : HostArray(std::move(itemType), 0) {}
    int Count() const { return Length(); }
    int Add(const hosttypes::Boxed& value);
    void Insert(int index, const hosttypes::Boxed& value);
    bool Contains(const hosttypes::Boxed& value) const { return IndexOf(value) >= 0; }
    int IndexOf(const hosttypes::Boxed& value) const;
    void Remove(const hosttypes::Boxed& value);
    void RemoveAt(int index);
    void Clear() { items_.clear(); }
};

class HostDictionary {
public:
    HostDictionary(hosttypes::TypePtr keyType, hosttypes::TypePtr valueType);
    int Count() const { return static_cast<int>(entries_.size()); }
    // Throws on a key that is none or already present.
    void Add(const hosttypes::Boxed& key, const hosttypes::Boxed& value);
    bool Contains(const hosttypes::Boxed& key) const;
    void Remove(const hosttypes::Boxed& key);
    void Clear() { entries_.clear(); }
    hosttypes::Boxed Get(const hosttypes::Boxed& key) const;  // none when absent
    void Set(const hosttypes::Boxed& key, const hosttypes::Boxed& value);
    std::vector<hosttypes::Boxed> Keys() const;
    std::vector<hosttypes::Boxed> Values() const;

private:
    static std::string KeyOf(const hosttypes::Boxed& k);
    hosttypes::TypePtr keyType_, valueType_;
    std::vector<std::pair<hosttypes::Boxed, hosttypes::Boxed>> entries_;  // in insertion order
};

class XLuaHelper {
public:
    static std::shared_ptr<HostArray> CreateArrayInstance(const hosttypes::TypePtr& itemType, int itemCount);
    static std::shared_ptr<HostList> CreateListInstance(const hosttypes::TypePtr& itemType);
    static std::shared_ptr<HostDictionary> CreateDictionaryInstance(const hosttypes::TypePtr& keyType, const hosttypes::TypePtr& valueType);
    static hosttypes::TypePtr MakeGenericListType(const hosttypes::TypePtr& itemType);
    static hosttypes::TypePtr MakeGenericDictionaryType(const hosttypes::TypePtr& keyType, const hosttypes::TypePtr& valueType);
    // No types: the action without arguments; one or two: the action of that many arguments; three
    // or more: the four-argument action made from them, so exactly four succeed (another count
    // throws the platform's argument error).
    static hosttypes::TypePtr MakeGenericActionType(const std::vector<hosttypes::TypePtr>& paramTypes);
    // No types: Callback; one to three: Callback<T>, Callback<T, U>, Callback<T, U, V>.
    static hosttypes::TypePtr MakeGenericCallbackType(const std::vector<hosttypes::TypePtr>& paramTypes);
};
