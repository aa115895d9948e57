// Lua bindings of materials.
#include "engine/Material.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// Backs the constructor form that takes a material. Object deletes its copy constructor, so this
// depends on a copy constructor that Material spells out for itself. make_shared gives the copy a
// control block of its own, so its lifetime is separate from the source's.
std::shared_ptr<Material> CopyMaterial(Material* source) {
    // Tested before the dereference below, since binding a reference through a null pointer is
    // undefined behaviour. The throw comes before anything is allocated.
    if (!source) throw std::invalid_argument("Material: the source material is none");
    return std::make_shared<Material>(*source);
}
}  // namespace

// The two factories are told apart by argument type: a string takes the shader form, a material
// the copy form. SetTexture accepts a shared pointer to the base Object, so its signature does not
// limit the argument to one texture class. The shaderKeywords getter is a lambda whose deduced
// return type is a value, so a read hands over a separate result.
static void BindMaterialClass() {
    lua::Class<Material>("Engine.Material")
        .Base<Object>()
        .CtorFn([](const std::string& shader) { return std::make_shared<Material>(shader); })
        .CtorFn(&CopyMaterial)
        .Method("HasProperty", [](Material& m, const std::string& n) { return m.HasProperty(n); })
        .Method("SetFloat", [](Material& m, const std::string& n, float v) { m.SetFloat(n, v); })
        .Method("GetFloat", [](Material& m, const std::string& n) { return m.GetFloat(n); })
        .Method("SetInt", [](Material& m, const std::string& n, int v) { m.SetInt(n, v); })
        .Method("GetInt", [](Material& m, const std::string& n) { return m.GetInt(n); })
        .Method("SetColor", [](Material& m, const std::string& n, const Color& c) { m.SetColor(n, c); })
        .Method("GetColor", [](Material& m, const std::string& n) { return m.GetColor(n); })
        .Method("SetVector", [](Material& m, const std::string& n, const Vector4& v) { m.SetVector(n, v); })
        .Method("GetVector", [](Material& m, const std::string& n) { return m.GetVector(n); })
        .Method("SetTexture", [](Material& m, const std::string& n, std::shared_ptr<Object> t) { m.SetTexture(n, std::move(t)); })
        .Method("GetTexture", [](Material& m, const std::string& n) { return m.GetTexture(n); })
        .Method("EnableKeyword", [](Material& m, const std::string& k) { m.EnableKeyword(k); })
        .Method("DisableKeyword", [](Material& m, const std::string& k) { m.DisableKeyword(k); })
        .Method("IsKeywordEnabled", [](Material& m, const std::string& k) { return m.IsKeywordEnabled(k); })
        .Property("color", &Material::color, &Material::set_color)
        .Property("mainTexture", &Material::mainTexture, &Material::set_mainTexture)
        .Property("shaderKeywords", [](Material& m) { return m.shaderKeywords(); }, &Material::set_shaderKeywords)
        .Property("renderQueue", &Material::renderQueue, &Material::set_renderQueue);
}

// Its name follows the Bind<File>Classes pattern that the macros in ModuleParts.h produce, so a
// rename must be matched in the module's file list.
void BindMaterialClasses() {
    BindMaterialClass();
}
