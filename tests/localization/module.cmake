# Localization scenarios: Lua modules packed by luapack and built into real bundles by the bundle tool.
# A module with a syntax error, which luapack refuses, is a plain module file in prepacked/<scenario>.
foreach(_scenario game broken noconfig)
  glyph_lua_pack(loc_lua_${_scenario} MODE none SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/localization/lua/${_scenario}
    OUTPUT_DIR ${CMAKE_BINARY_DIR}/fixtures/localization/pack/${_scenario}/Assets/AssetsPackage)
  set(_prepacked)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/localization/prepacked/${_scenario})
    set(_prepacked ${CMAKE_SOURCE_DIR}/tests/localization/prepacked/${_scenario})
  endif()
  glyph_add_bundles(loc_bundles_${_scenario} SOURCE ${CMAKE_BINARY_DIR}/fixtures/localization/pack/${_scenario} ${_prepacked}
    DESCRIPTION ${CMAKE_SOURCE_DIR}/tests/localization/lua_bundles.json
    OUTPUT ${CMAKE_BINARY_DIR}/fixtures/localization/bundles/${_scenario}/AssetBundles DEPENDS loc_lua_${_scenario})
  add_dependencies(test_localization loc_bundles_${_scenario})
endforeach()
target_compile_definitions(test_localization PRIVATE GLYPH_LOC_BUNDLES="${CMAKE_BINARY_DIR}/fixtures/localization/bundles")
