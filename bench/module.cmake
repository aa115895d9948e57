# Data of the start-up and module benchmarks: the example game, and a game of 1,000 generated
# modules packed like the example (XXTEA) into build/bench-data/startup/xxtea (source text) and
# build/bench-data/startup/xxtea-bc (byte code); the generated game has only Lua modules, so its bundle
# description (bench/startup/bundles.json) names only those.
set(_su ${CMAKE_BINARY_DIR}/bench-data/startup)
add_custom_command(OUTPUT ${_su}/gen/plain.lua
  COMMAND python3 ${CMAKE_SOURCE_DIR}/bench/startup/make_modules.py --out ${_su}/gen --count 1000
  DEPENDS ${CMAKE_SOURCE_DIR}/bench/startup/make_modules.py
  COMMENT "Start-up benchmark: 1,000 generated modules")
add_custom_target(startup_bench_sources DEPENDS ${_su}/gen/plain.lua)
# The game twice: xxtea with the modules as source text, xxtea-bc with them as byte code (luapack's
# default with the launch configuration), for the start-up benchmark's second figure.
set(_su_config ${CMAKE_SOURCE_DIR}/examples/game/config/AppConst.xxtea.asset)
set(_su_games)
foreach(_game xxtea xxtea-bc)
  if(_game STREQUAL "xxtea")
    set(_sfx "")
    set(_pack)
  else()
    set(_sfx _bc)
    set(_pack CONFIG ${_su_config})
  endif()
  glyph_lua_pack(startup_bench_lua${_sfx} MODE xxtea SOURCE_DIR ${_su}/gen/lua
    OUTPUT_DIR ${_su}/lua-${_game}/Assets/AssetsPackage ${_pack})
  add_dependencies(startup_bench_lua${_sfx} startup_bench_sources)
  glyph_add_bundles(startup_bench_bundles${_sfx} SOURCE ${_su}/lua-${_game} DESCRIPTION ${CMAKE_SOURCE_DIR}/bench/startup/bundles.json
    OUTPUT ${_su}/${_game}/AssetBundles DEPENDS startup_bench_lua${_sfx})
  add_custom_command(OUTPUT ${_su}/${_game}/Scenes/Launch.json
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/examples/game/Launch.json ${_su}/${_game}/Scenes/Launch.json
    COMMAND ${CMAKE_COMMAND} -E copy ${_su_config} ${_su}/${_game}/Assets/AssetsPackage/Config/AppConst.asset
    DEPENDS ${CMAKE_SOURCE_DIR}/examples/game/Launch.json)
  list(APPEND _su_games ${_su}/${_game}/Scenes/Launch.json)
endforeach()
add_custom_target(startup_bench_data DEPENDS ${_su_games})
add_dependencies(startup_bench_data startup_bench_bundles startup_bench_bundles_bc)
if(TARGET bench_lua_modules)
  add_dependencies(bench_lua_modules startup_bench_data)
  target_compile_definitions(bench_lua_modules PRIVATE GLYPH_STARTUP_DATA="${_su}")
endif()
if(TARGET bench_launch_startup)
  add_dependencies(bench_launch_startup startup_bench_data glyphhost example_game)
  target_compile_definitions(bench_launch_startup PRIVATE GLYPH_STARTUP_DATA="${_su}")
endif()
