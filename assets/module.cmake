# glyph_add_bundles(<target> SOURCE <dir>... DESCRIPTION <file> OUTPUT <dir> [DEPENDS <file or target>...])
#
# Builds the asset bundles of one or more source folders (each laid out as
# "Assets/AssetsPackage/...") into OUTPUT (the "AssetBundles" folder of a data folder) at build time:
# every bundle the description names, the manifest bundle "AssetBundles" and the path-map bundle.
# The sources are listed when CMake configures; files generated at build time belong in DEPENDS.
function(glyph_add_bundles target)
  cmake_parse_arguments(GAB "" "DESCRIPTION;OUTPUT" "SOURCE;DEPENDS" ${ARGN})
  if(NOT GAB_SOURCE OR NOT GAB_DESCRIPTION OR NOT GAB_OUTPUT)
    message(FATAL_ERROR "glyph_add_bundles(${target}): SOURCE, DESCRIPTION and OUTPUT are required")
  endif()
  set(_args)
  set(_inputs ${GAB_DESCRIPTION})
  foreach(src ${GAB_SOURCE})
    list(APPEND _args --source ${src})
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${src}/*)
    list(APPEND _inputs ${_files})
  endforeach()
  set(_stamp ${CMAKE_BINARY_DIR}/bundle-stamps/${target}.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND $<TARGET_FILE:bundletool> ${_args} --description ${GAB_DESCRIPTION} --output ${GAB_OUTPUT} --stamp ${_stamp}
    DEPENDS bundletool ${_inputs} ${GAB_DEPENDS}
    COMMENT "Packing asset bundles ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${_stamp})
endfunction()
