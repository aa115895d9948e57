# Defaults of the host executable that work from the build tree with no arguments.
if(TARGET glyphhost)
  target_compile_definitions(glyphhost PRIVATE
    GLYPH_DEFAULT_PACKAGED_DIR="${CMAKE_BINARY_DIR}/examples/game/xxtea"
    GLYPH_DEFAULT_RUN_DIR="${CMAKE_BINARY_DIR}/run")
endif()
if(TARGET glyphhost)
  add_test(NAME glyphhost.RunsFramesAndQuits COMMAND glyphhost --frames 3 --quiet
           --writable ${CMAKE_BINARY_DIR}/test-run/writable --cache ${CMAKE_BINARY_DIR}/test-run/cache)
  add_test(NAME glyphhost.MissingSceneFails COMMAND glyphhost --frames 1 --quiet --scene NoSuchScene
           --writable ${CMAKE_BINARY_DIR}/test-run/writable --cache ${CMAKE_BINARY_DIR}/test-run/cache)
  set_tests_properties(glyphhost.MissingSceneFails PROPERTIES WILL_FAIL TRUE)
endif()
