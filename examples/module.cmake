# The example game, built into one packaged data folder per script protection mode:
#   build/examples/game/<none|xxtea|signature>/
#     Scenes/Launch.json                           the first scene
#     Assets/AssetsPackage/Config/AppConst.asset   its configuration asset (the mode)
#     AssetBundles/                                the bundles (Lua scripts, word list, puzzles); the
#                                                  scripts are byte code when the configuration says so
#     feedback/, privacy/                          the web page folders (web/<page>/ with web/common/)
# The host's default data folder is the xxtea one (the configuration's default mode).
set(GLYPH_EXAMPLE_DIR ${CMAKE_SOURCE_DIR}/examples/game)
set(GLYPH_EXAMPLE_OUT ${CMAKE_BINARY_DIR}/examples/game)
set(_example_targets)
file(GLOB_RECURSE _web_files CONFIGURE_DEPENDS ${GLYPH_EXAMPLE_DIR}/web/*)
foreach(_mode none xxtea signature)
  set(_pkg ${GLYPH_EXAMPLE_OUT}/${_mode})
  glyph_lua_pack(example_lua_${_mode} MODE ${_mode} SOURCE_DIR ${GLYPH_EXAMPLE_DIR}/lua
    OUTPUT_DIR ${GLYPH_EXAMPLE_OUT}/lua-${_mode}/Assets/AssetsPackage
    CONFIG ${GLYPH_EXAMPLE_DIR}/config/AppConst.${_mode}.asset)
  glyph_add_bundles(example_bundles_${_mode}
    SOURCE ${GLYPH_EXAMPLE_DIR}/assets ${GLYPH_EXAMPLE_OUT}/lua-${_mode}
    DESCRIPTION ${GLYPH_EXAMPLE_DIR}/bundles.json
    OUTPUT ${_pkg}/AssetBundles
    DEPENDS example_lua_${_mode})
  add_custom_command(OUTPUT ${_pkg}/Scenes/Launch.json ${_pkg}/Assets/AssetsPackage/Config/AppConst.asset
    COMMAND ${CMAKE_COMMAND} -E copy ${GLYPH_EXAMPLE_DIR}/Launch.json ${_pkg}/Scenes/Launch.json
    COMMAND ${CMAKE_COMMAND} -E copy ${GLYPH_EXAMPLE_DIR}/config/AppConst.${_mode}.asset
            ${_pkg}/Assets/AssetsPackage/Config/AppConst.asset
    DEPENDS ${GLYPH_EXAMPLE_DIR}/Launch.json ${GLYPH_EXAMPLE_DIR}/config/AppConst.${_mode}.asset
    COMMENT "Example game scene and configuration (${_mode})")
  add_custom_command(OUTPUT ${_pkg}/feedback/indexCnLight.html ${_pkg}/privacy/indexCnLight.html
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${GLYPH_EXAMPLE_DIR}/web/common ${_pkg}/feedback
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${GLYPH_EXAMPLE_DIR}/web/feedback ${_pkg}/feedback
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${GLYPH_EXAMPLE_DIR}/web/common ${_pkg}/privacy
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${GLYPH_EXAMPLE_DIR}/web/privacy ${_pkg}/privacy
    DEPENDS ${_web_files}
    COMMENT "Example game web pages (${_mode})")
  add_custom_target(example_data_${_mode} ALL
    DEPENDS ${_pkg}/Scenes/Launch.json ${_pkg}/Assets/AssetsPackage/Config/AppConst.asset
            ${_pkg}/feedback/indexCnLight.html ${_pkg}/privacy/indexCnLight.html)
  add_dependencies(example_data_${_mode} example_bundles_${_mode})
  list(APPEND _example_targets example_data_${_mode})
endforeach()
add_custom_target(example_game ALL DEPENDS ${_example_targets})
add_dependencies(example_game ${_example_targets})
if(TARGET glyphhost)
  add_dependencies(glyphhost example_game)
endif()
