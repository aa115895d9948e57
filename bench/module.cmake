# Data of the start-up and module benchmarks: the example game, and a game of 1,000 generated
# modules packed like the example (XXTEA) into build/bench-data/startup/xxtea (source text) and
# build/bench-data/startup/xxtea-bc (byte code).
set(_su ${CMAKE_BINARY_DIR}/bench-data/startup)
add_custom_command(OUTPUT ${_su}/gen/plain.lua
  COMMAND python3 ${CMAKE_SOURCE_DIR}/bench/startup/make_modules.py --out ${_su}/gen --count 1000
  DEPENDS ${CMAKE_SOURCE_DIR}/bench/startup/make_modules.py
  COMMENT "Start-up benchmark: 1,000 generated modules")
add_custom_target(startup_bench_sources DEPENDS ${_su}/gen/plain.lua)
glyph_lua_pack(startup_bench_lua MODE xxtea SOURCE_DIR ${_su}/gen/lua OUTPUT_DIR ${_su}/lua-xxtea/Assets/AssetsPackage)
add_dependencies(startup_bench_lua startup_bench_sources)
glyph_add_bundles(startup_bench_bundles SOURCE ${_su}/lua-xxtea DESCRIPTION ${CMAKE_SOURCE_DIR}/examples/game/bundles.json
  OUTPUT ${_su}/xxtea/AssetBundles DEPENDS startup_bench_lua)
add_custom_command(OUTPUT ${_su}/xxtea/Scenes/Launch.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/examples/game/Launch.json ${_su}/xxtea/Scenes/Launch.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/examples/game/config/AppConst.xxtea.asset
          ${_su}/xxtea/Assets/AssetsPackage/Config/AppConst.asset
  DEPENDS ${CMAKE_SOURCE_DIR}/examples/game/Launch.json)
# The same game with the modules as byte code (luapack's default with the launch configuration),
# for a second figure of the start-up benchmark.
glyph_lua_pack(startup_bench_lua_bc MODE xxtea SOURCE_DIR ${_su}/gen/lua OUTPUT_DIR ${_su}/lua-xxtea-bc/Assets/AssetsPackage
  CONFIG ${CMAKE_SOURCE_DIR}/examples/game/config/AppConst.xxtea.asset)
add_dependencies(startup_bench_lua_bc startup_bench_sources)
glyph_add_bundles(startup_bench_bundles_bc SOURCE ${_su}/lua-xxtea-bc DESCRIPTION ${CMAKE_SOURCE_DIR}/examples/game/bundles.json
  OUTPUT ${_su}/xxtea-bc/AssetBundles DEPENDS startup_bench_lua_bc)
add_custom_command(OUTPUT ${_su}/xxtea-bc/Scenes/Launch.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/examples/game/Launch.json ${_su}/xxtea-bc/Scenes/Launch.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/examples/game/config/AppConst.xxtea.asset
          ${_su}/xxtea-bc/Assets/AssetsPackage/Config/AppConst.asset
  DEPENDS ${CMAKE_SOURCE_DIR}/examples/game/Launch.json)
add_custom_target(startup_bench_data DEPENDS ${_su}/xxtea/Scenes/Launch.json ${_su}/xxtea-bc/Scenes/Launch.json)
add_dependencies(startup_bench_data startup_bench_bundles startup_bench_bundles_bc)
if(TARGET bench_lua_modules)
  add_dependencies(bench_lua_modules startup_bench_data)
  target_compile_definitions(bench_lua_modules PRIVATE GLYPH_STARTUP_DATA="${_su}")
endif()
if(TARGET bench_launch_startup)
  add_dependencies(bench_launch_startup startup_bench_data glyphhost example_game)
  target_compile_definitions(bench_launch_startup PRIVATE GLYPH_STARTUP_DATA="${_su}")
endif()
