#include "scripting/XLuaHelper.h"

#include <stdexcept>

using hosttypes::Boxed;
using hosttypes::RuntimeType;
using hosttypes::TypePtr;

static const TypePtr& NotNone(const TypePtr& t, const char* what) {
    if (!t) throw std::invalid_argument(std::string(what) + ": the type is none");
    return t;
}

// ---------------------------------------------------------------- containers

HostArray::HostArray(TypePtr itemType, int length) : itemType_(std::move(itemType)) {
    if (length < 0) throw std::out_of_range("Non-negative number required. (Parameter 'length')");
    Boxed zero;
    if (itemType_->IsValueType() && itemType_->code() != hosttypes::TypeCode::Object)
        zero = hosttypes::ConvertTo(Boxed::Int(0, "System.Int64"), itemType_->code());
    items_.assign(static_cast<size_t>(length), zero);
}

Boxed HostArray::Fit(const Boxed& value) const {
    if (itemType_->kind() != RuntimeType::Kind::Plain || itemType_->code() == hosttypes::TypeCode::Object) {
        if (value.IsNull() || itemType_->FullName() == "System.Object" || value.typeName == itemType_->FullName() ||
            (value.kind == Boxed::Kind::Object && !itemType_->IsValueType()))
            return value;
    } else {
        try {
            return hosttypes::ConvertTo(value, itemType_->code());
        } catch (const std::exception&) {
        }
    }
    throw std::invalid_argument("The value \"" + value.ToString() + "\" is not of type \"" + itemType_->FullName() +
                                "\" and cannot be used in this generic collection.");
}

void HostArray::Check(int index, size_t count) const {
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
}

Boxed HostArray::GetValue(int index) const {
    Check(index, items_.size());
    return items_[static_cast<size_t>(index)];
}

void HostArray::SetValue(const Boxed& value, int index) {
    Check(index, items_.size());
    items_[static_cast<size_t>(index)] = Fit(value);
}

int HostList::Add(const Boxed& value) {
    items_.push_back(Fit(value));
    return Count() - 1;
}

void HostList::Insert(int index, const Boxed& value) {
    Check(index, items_.size() + 1);
    items_.insert(items_.begin() + index, Fit(value));
}

static bool SameValue(const Boxed& a, const Boxed& b) {
    return a.kind == b.kind && a.typeName == b.typeName && a.flag == b.flag && a.integer == b.integer && a.number == b.number &&
           a.text == b.text && a.object == b.object;
}

int HostList::IndexOf(const Boxed& value) const {
    Boxed v;
    try {
        v = Fit(value);
    } catch (const std::exception&) {
        return -1;
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (SameValue(items_[i], v)) return static_cast<int>(i);
    return -1;
}

void HostList::Remove(const Boxed& value) {
    int i = IndexOf(value);
    if (i >= 0) items_.erase(items_.begin() + i);
}

void HostList::RemoveAt(int index) {
    Check(index, items_.size());
    items_.erase(items_.begin() + index);
}

HostDictionary::HostDictionary(TypePtr keyType, TypePtr valueType) : keyType_(std::move(keyType)), valueType_(std::move(valueType)) {}

std::string HostDictionary::KeyOf(const Boxed& k) {
    return k.typeName + "|" + k.ToString() + "|" + std::to_string(reinterpret_cast<uintptr_t>(k.object.get()));
}

void HostDictionary::Add(const Boxed& key, const Boxed& value) {
    if (key.IsNull()) throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
    HostArray keys(keyType_, 1), values(valueType_, 1);
    keys.SetValue(key, 0);
    values.SetValue(value, 0);
    Boxed k = keys.GetValue(0);
    if (Contains(k)) throw std::invalid_argument("An item with the same key has already been added. Key: " + k.ToString());
    entries_.emplace_back(k, values.GetValue(0));
}

bool HostDictionary::Contains(const Boxed& key) const {
    if (key.IsNull()) return false;
    Boxed k = key;
    try {
        HostArray keys(keyType_, 1);
        keys.SetValue(key, 0);
        k = keys.GetValue(0);
    } catch (const std::exception&) {
        return false;
    }
    for (auto& [ek, ev] : entries_)
        if (KeyOf(ek) == KeyOf(k)) return true;
    return false;
}

void HostDictionary::Remove(const Boxed& key) {
    if (!Contains(key)) return;
    HostArray keys(keyType_, 1);
    keys.SetValue(key, 0);
    std::string id = KeyOf(keys.GetValue(0));
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (KeyOf(it->first) == id) {
            entries_.erase(it);
            return;
        }
}

Boxed HostDictionary::Get(const Boxed& key) const {
    if (!Contains(key)) return {};
    HostArray keys(keyType_, 1);
    keys.SetValue(key, 0);
    std::string id = KeyOf(keys.GetValue(0));
    for (auto& [k, v] : entries_)
        if (KeyOf(k) == id) return v;
    return {};
}

void HostDictionary::Set(const Boxed& key, const Boxed& value) {
    Remove(key);
    Add(key, value);
}

std::vector<Boxed> HostDictionary::Keys() const {
    std::vector<Boxed> out;
    for (auto& e : entries_) out.push_back(e.first);
    return out;
}

std::vector<Boxed> HostDictionary::Values() const {
    std::vector<Boxed> out;
    for (auto& e : entries_) out.push_back(e.second);
    return out;
}

// ---------------------------------------------------------------- helper

std::shared_ptr<HostArray> XLuaHelper::CreateArrayInstance(const TypePtr& itemType, int itemCount) {
    return std::make_shared<HostArray>(NotNone(itemType, "CreateArrayInstance"), itemCount);
}

std::shared_ptr<HostList> XLuaHelper::CreateListInstance(const TypePtr& itemType) {
    return std::make_shared<HostList>(MakeGenericListType(itemType)->args()[0]);
}

std::shared_ptr<HostDictionary> XLuaHelper::CreateDictionaryInstance(const TypePtr& keyType, const TypePtr& valueType) {
    auto t = MakeGenericDictionaryType(keyType, valueType);
    return std::make_shared<HostDictionary>(t->args()[0], t->args()[1]);
}

TypePtr XLuaHelper::MakeGenericListType(const TypePtr& itemType) {
    return RuntimeType::ListOf(NotNone(itemType, "MakeGenericListType"));
}

TypePtr XLuaHelper::MakeGenericDictionaryType(const TypePtr& keyType, const TypePtr& valueType) {
    return RuntimeType::DictionaryOf(NotNone(keyType, "MakeGenericDictionaryType"), NotNone(valueType, "MakeGenericDictionaryType"));
}

TypePtr XLuaHelper::MakeGenericActionType(const std::vector<TypePtr>& paramTypes) {
    for (auto& t : paramTypes) NotNone(t, "MakeGenericActionType");
    // Three or more types make the four-argument action from exactly the given types.
    if (paramTypes.size() >= 3 && paramTypes.size() != 4) hosttypes::ThrowArityMismatch();
    return RuntimeType::Action(paramTypes);
}

TypePtr XLuaHelper::MakeGenericCallbackType(const std::vector<TypePtr>& paramTypes) {
    for (auto& t : paramTypes) NotNone(t, "MakeGenericCallbackType");
    return RuntimeType::Callback(paramTypes);
}
