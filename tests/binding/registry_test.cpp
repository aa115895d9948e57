// The registry of bound host types: one name per type and one type per name, checked at declaration.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeindex>

#include "binding/LuaEnv.h"
#include "binding/LuaRegistry.h"

namespace {

struct Twice {};
struct FirstOfAName {};
struct SecondOfAName {};

TEST(BindingRegistry, OneTypeUnderTwoNamesOrTwoTypesUnderOneNameIsRefused) {
    lua::Registry& r = lua::Registry::Get();
    auto& first = r.Declare(typeid(Twice), "RegistryTest.Twice");
    // Declaring again under the same name adds to the same class (several files may bind members).
    EXPECT_EQ(&r.Declare(typeid(Twice), "RegistryTest.Twice"), &first);
    EXPECT_THROW(r.Declare(typeid(Twice), "RegistryTest.Other"), std::logic_error);
    EXPECT_EQ(r.FindByName("RegistryTest.Other"), nullptr);

    r.Declare(typeid(FirstOfAName), "RegistryTest.Shared");
    EXPECT_THROW(r.Declare(typeid(SecondOfAName), "RegistryTest.Shared"), std::logic_error);
    EXPECT_EQ(r.Find(typeid(SecondOfAName)), nullptr);
    EXPECT_EQ(r.FindByName("RegistryTest.Shared"), r.Find(typeid(FirstOfAName)));
}

}  // namespace
