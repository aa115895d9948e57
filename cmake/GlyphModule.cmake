# glyph_module(<folder> [DEPS <target>...] [PRIVATE_DEPS <target>...] [LIBS <lib>...] [PRIVATE_LIBS <lib>...]
#              [TARGET <name>] [SOURCES <file>...] [EXCLUDE <regex>...])
#
# The static library of one top-level folder (docs/architecture.md). Written once, in <folder>/CMakeLists.txt:
#   glyph_module(net DEPS core engine PRIVATE_DEPS binding LIBS nlohmann_json::nlohmann_json)
# Sources: every .cpp and .c below the folder (or SOURCES), minus files matching EXCLUDE.
# DEPS are the folders whose headers the folder's own headers include (passed on to dependents);
# PRIVATE_DEPS those only its .cpp files include. LIBS/PRIVATE_LIBS are outside libraries, likewise.
# The target is named like the folder unless TARGET is given. Its include root
# <build>/include/<target>/ holds nothing but a link <folder> -> the source folder, so "<folder>/X.h"
# resolves in the folder itself and in the targets that list it, and an include from a folder that
# is not listed fails to compile.
function(glyph_module folder)
  cmake_parse_arguments(M "" "TARGET" "DEPS;PRIVATE_DEPS;LIBS;PRIVATE_LIBS;SOURCES;EXCLUDE" ${ARGN})
  set(_name ${folder})
  if(M_TARGET)
    set(_name ${M_TARGET})
  endif()
  set(_dir ${CMAKE_SOURCE_DIR}/${folder})
  if(M_SOURCES)
    set(_src ${M_SOURCES})
  else()
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.c)
  endif()
  foreach(_ex ${M_EXCLUDE})
    list(FILTER _src EXCLUDE REGEX "${_ex}")
  endforeach()
  add_library(${_name} STATIC ${_src})
  set(_root ${CMAKE_BINARY_DIR}/include/${_name})
  file(MAKE_DIRECTORY ${_root})
  if(NOT EXISTS ${_root}/${folder})
    file(CREATE_LINK ${_dir} ${_root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${_name} PUBLIC ${_root})
  target_link_libraries(${_name} PUBLIC ${M_DEPS} ${M_LIBS} PRIVATE ${M_PRIVATE_DEPS} ${M_PRIVATE_LIBS})
  # What the layering tests check against docs/architecture.md and the host's list
  # (tests/host/module.cmake): every module target, its folder and the module targets it uses.
  set_property(GLOBAL APPEND PROPERTY GLYPH_MODULE_TARGETS ${_name})
  set_property(GLOBAL PROPERTY GLYPH_MODULE_FOLDER_${_name} ${folder})
  set_property(GLOBAL PROPERTY GLYPH_MODULE_USES_${_name} ${M_DEPS} ${M_PRIVATE_DEPS})
endfunction()

# "target:folder:use,use|..." of every module target, for a compile definition.
function(glyph_module_table out)
  get_property(_targets GLOBAL PROPERTY GLYPH_MODULE_TARGETS)
  set(_rows)
  foreach(_t ${_targets})
    get_property(_folder GLOBAL PROPERTY GLYPH_MODULE_FOLDER_${_t})
    get_property(_uses GLOBAL PROPERTY GLYPH_MODULE_USES_${_t})
    list(JOIN _uses "," _u)
    list(APPEND _rows "${_t}:${_folder}:${_u}")
  endforeach()
  list(JOIN _rows "|" _table)
  set(${out} "${_table}" PARENT_SCOPE)
endfunction()
