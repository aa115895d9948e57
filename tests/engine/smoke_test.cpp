/*
 * Resets the engine, creates one object and finds it by name.
 */
#include <gtest/gtest.h>
#include "engine/Engine.h"
TEST(EngineSmoke, CreatesObject) {
    engine::Engine::Reset();
    auto* go = engine::GameObject::Create("A");
    EXPECT_EQ(engine::GameObject::Find("A"), go);
}
