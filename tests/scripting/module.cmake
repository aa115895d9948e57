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

# The same sources packed by luapack in each mode, as source and as byte code (<mode>-bytecode),
# and built into real bundles by the bundle tool.
foreach(_mode none xxtea signature)
  foreach(_form source bytecode)
    set(_name ${_mode})
    set(_config)
    if(_form STREQUAL "bytecode")
      set(_name ${_mode}-bytecode)
      set(_config CONFIG ${CMAKE_SOURCE_DIR}/tests/scripting/AppConst.bytecode.asset)
    endif()
    glyph_lua_pack(lua_pack_${_name} MODE ${_mode} SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/scripting/lua
      OUTPUT_DIR ${CMAKE_BINARY_DIR}/fixtures/luapack/${_name}/Assets/AssetsPackage ${_config})
    glyph_add_bundles(lua_bundles_${_name} SOURCE ${CMAKE_BINARY_DIR}/fixtures/luapack/${_name}
      DESCRIPTION ${CMAKE_SOURCE_DIR}/tests/scripting/lua_bundles.json
      OUTPUT ${CMAKE_BINARY_DIR}/fixtures/luabundles/${_name}/AssetBundles DEPENDS lua_pack_${_name})
    add_dependencies(test_scripting lua_bundles_${_name})
  endforeach()
endforeach()
target_compile_definitions(test_scripting PRIVATE GLYPH_LUA_BUNDLES="${CMAKE_BINARY_DIR}/fixtures/luabundles")

# The packer's own failures are tested by running it.
add_dependencies(test_scripting luapack)
target_compile_definitions(test_scripting PRIVATE GLYPH_LUAPACK="${CMAKE_BINARY_DIR}/app/luapack")
