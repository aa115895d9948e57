#pragma once
// Run-time type descriptors and loosely typed values for what scripts build at run time: element
// types of lists, maps and arrays, delegate types of the message bus, and the values that cross
// the bus. Types compare by their full name; values carry the full name of their run-time type.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace hosttypes {

// The platform's type codes (numbers as the platform has them).
enum class TypeCode {
    Empty = 0, Object = 1, DBNull = 2, Boolean = 3, Char = 4, SByte = 5, Byte = 6, Int16 = 7, UInt16 = 8,
    Int32 = 9, UInt32 = 10, Int64 = 11, UInt64 = 12, Single = 13, Double = 14, Decimal = 15, DateTime = 16,
    String = 18
};

class RuntimeType;
using TypePtr = std::shared_ptr<const RuntimeType>;

class RuntimeType {
public:
    enum class Kind { Plain, Array, List, Dictionary, Action, Callback };

    // A plain type by full name ("System.Int32", "Engine.GameObject"); the platform's primitive
    // names get their type codes, every other name is an object type.
    static TypePtr Named(const std::string& fullName);
    static TypePtr ListOf(TypePtr item);
    static TypePtr DictionaryOf(TypePtr key, TypePtr value);
    // Delegate types without result: Action, Action`1 .. Action`4 and Callback .. Callback`3. A
    // count of arguments the family has no member for throws std::invalid_argument.
    static TypePtr Action(const std::vector<TypePtr>& args);
    static TypePtr Callback(const std::vector<TypePtr>& args);

    Kind kind() const { return kind_; }
    TypeCode code() const { return code_; }
    const std::vector<TypePtr>& args() const { return args_; }
    bool IsGenericType() const { return !args_.empty() && kind_ != Kind::Array; }
    // "Int32", "List`1", "Callback`2", "Int32[]".
    std::string Name() const;
    // "System.Int32", "System.Collections.Generic.List`1[System.Int32]", "Callback`1[System.Single]".
    std::string FullName() const;
    // Value types have no none value (numbers, flags, characters, dates, time spans, identifiers).
    bool IsValueType() const;

private:
    RuntimeType(Kind k, std::string name, TypeCode c, std::vector<TypePtr> args)
        : kind_(k), name_(std::move(name)), code_(c), args_(std::move(args)) {}
    Kind kind_;
    std::string name_;  // full name of a plain type, generic base name otherwise
    TypeCode code_;
    std::vector<TypePtr> args_;
};

bool SameType(const TypePtr& a, const TypePtr& b);

// The platform's argument error for a generic type given the wrong number of type arguments.
[[noreturn]] void ThrowArityMismatch();

// A loosely typed value. Objects (host objects, script tables and functions) are opaque here: the
// binding layer keeps them in `object` and names their class in `typeName`.
struct Boxed {
    enum class Kind { Null, Boolean, Integer, Number, Text, Object };
    Kind kind = Kind::Null;
    bool flag = false;
    int64_t integer = 0;   // Integer: every integral type and characters
    double number = 0;     // Number: single, double and decimal
    std::string text;      // Text
    std::shared_ptr<void> object;
    std::string typeName;  // full name of the run-time type; empty for none

    static Boxed Null() { return {}; }
    static Boxed Bool(bool v);
    static Boxed Int(int64_t v, std::string typeName = "System.Int32");
    static Boxed Num(double v, std::string typeName = "System.Double");
    static Boxed Str(std::string v);
    bool IsNull() const { return kind == Kind::Null; }
    // The value's text as the platform writes it ("3" for the double 3, "True" for true).
    std::string ToString() const;
};

// The platform's standard conversion to a type code; throws std::invalid_argument (an invalid
// cast, a bad format) or std::out_of_range (an overflow) with the platform's message.
Boxed ConvertTo(const Boxed& value, TypeCode code);

}  // namespace hosttypes
