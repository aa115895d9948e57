# The tests read bundles packed from fixtures/ by the bundle tool at build time.
glyph_add_bundles(test_assets_bundles
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fixtures/game
  DESCRIPTION ${CMAKE_CURRENT_LIST_DIR}/fixtures/game.bundles.json
  OUTPUT ${CMAKE_BINARY_DIR}/tests/assets/AssetBundles)
add_dependencies(test_${tname} test_assets_bundles bundletool)
target_compile_definitions(test_${tname} PRIVATE
  GLYPH_TEST_BUNDLES="${CMAKE_BINARY_DIR}/tests/assets/AssetBundles"
  GLYPH_BUNDLETOOL="${CMAKE_BINARY_DIR}/app/bundletool"
  GLYPH_ASSET_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
# The request tests use a real local HTTP server.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(test_${tname} PRIVATE PkgConfig::HTTPLIB)
