// Lua bindings of meshes.
#include "engine/Mesh.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

static void BindMeshClass() {
    // The array getters return const references, but the lambdas' deduced return type is a value,
    // so each read copies. Editing a fetched array does not touch the mesh; assigning it back
    // does, through the setter's checks.
    lua::Class<Mesh>("Engine.Mesh")
        .Base<Object>()
        .CtorFn([] { return std::make_shared<Mesh>(); })
        .Property("vertices", [](Mesh& m) { return m.vertices(); }, &Mesh::set_vertices)
        .Property("uv", [](Mesh& m) { return m.uv(); }, &Mesh::set_uv)
        .Property("triangles", [](Mesh& m) { return m.triangles(); }, &Mesh::set_triangles)
        .Property("colors", [](Mesh& m) { return m.colors(); }, &Mesh::set_colors)
        .Property("vertexCount", &Mesh::vertexCount)
        .Method("Clear", &Mesh::Clear);
}

void BindMeshClasses() {
    BindMeshClass();
}
