# Script-module fixtures made by an independent generator (XXTEA in Python, signatures by openssl).
set(_lua_fx ${CMAKE_BINARY_DIR}/fixtures/lua)
file(GLOB_RECURSE _lua_fx_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripting/lua/*.lua)
add_custom_command(OUTPUT ${_lua_fx}/stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_lua_fx}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/scripting/make_lua_fixtures.py
        --src ${CMAKE_SOURCE_DIR}/tests/scripting/lua --key ${GLYPH_XXTEA_KEY}
        --private-key ${CMAKE_SOURCE_DIR}/keys/script_signing_private.pem --out ${_lua_fx}
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripting/make_lua_fixtures.py ${_lua_fx_src}
    COMMENT "Lua script fixtures")
add_custom_target(lua_fixtures DEPENDS ${_lua_fx}/stamp)
add_dependencies(test_scripting lua_fixtures)
target_compile_definitions(test_scripting PRIVATE GLYPH_LUA_FIXTURES="${_lua_fx}")

# The same sources packed by luapack in each mode and built into real bundles by the bundle tool.
foreach(_mode none xxtea signature)
  glyph_lua_pack(lua_pack_${_mode} MODE ${_mode} SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/scripting/lua
    OUTPUT_DIR ${CMAKE_BINARY_DIR}/fixtures/luapack/${_mode}/Assets/AssetsPackage)
  glyph_add_bundles(lua_bundles_${_mode} SOURCE ${CMAKE_BINARY_DIR}/fixtures/luapack/${_mode}
    DESCRIPTION ${CMAKE_SOURCE_DIR}/tests/scripting/lua_bundles.json
    OUTPUT ${CMAKE_BINARY_DIR}/fixtures/luabundles/${_mode}/AssetBundles DEPENDS lua_pack_${_mode})
  add_dependencies(test_scripting lua_bundles_${_mode})
endforeach()
target_compile_definitions(test_scripting PRIVATE GLYPH_LUA_BUNDLES="${CMAKE_BINARY_DIR}/fixtures/luabundles")

# The packer's own failures are tested by running it.
add_dependencies(test_scripting luapack)
target_compile_definitions(test_scripting PRIVATE GLYPH_LUAPACK="${CMAKE_BINARY_DIR}/app/luapack")
