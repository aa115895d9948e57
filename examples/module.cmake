# The example game's packaged data folder in the build tree (build/examples/game/packaged).
set(GLYPH_EXAMPLE_PACKAGED ${CMAKE_BINARY_DIR}/examples/game/packaged)
file(GLOB_RECURSE _example_static CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/game/packaged/*)
set(_example_outputs)
foreach(f ${_example_static})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/examples/game/packaged ${f})
  add_custom_command(OUTPUT ${GLYPH_EXAMPLE_PACKAGED}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${GLYPH_EXAMPLE_PACKAGED}/${rel}
    DEPENDS ${f} COMMENT "example data ${rel}")
  list(APPEND _example_outputs ${GLYPH_EXAMPLE_PACKAGED}/${rel})
endforeach()
add_custom_target(example_game_data ALL DEPENDS ${_example_outputs})
if(TARGET glyphhost)
  add_dependencies(glyphhost example_game_data)
endif()
