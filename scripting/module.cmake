# Debian's lpeg, linked statically. Debian's C++ build of Lua exports the Lua API under its C names
# (extern "C" linkage, errors thrown as C++ exceptions), so lpeg's calls resolve to it directly; the
# C build of Lua is never linked (its longjmp error path would bypass the C++ unwinding).
find_library(GLYPH_LPEG_LIB NAMES liblua5.3-lpeg.a PATHS /usr/lib/x86_64-linux-gnu REQUIRED)
target_link_libraries(glyphhost_lib PUBLIC ${GLYPH_LPEG_LIB})

# glyph_lua_pack(<target> MODE none|xxtea|signature SOURCE_DIR <dir> OUTPUT_DIR <dir>)
# Packs the .lua files below SOURCE_DIR into OUTPUT_DIR/Lua/<path>.lua.bytes at build time
# (signature mode signs with keys/script_signing_private.pem, xxtea uses GLYPH_XXTEA_KEY).
function(glyph_lua_pack target)
  cmake_parse_arguments(P "" "MODE;SOURCE_DIR;OUTPUT_DIR" "" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${P_SOURCE_DIR}/*.lua)
  add_custom_command(OUTPUT ${P_OUTPUT_DIR}/luapack.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${P_OUTPUT_DIR}
    COMMAND $<TARGET_FILE:luapack> --mode ${P_MODE} --key ${GLYPH_XXTEA_KEY}
            --private-key ${CMAKE_SOURCE_DIR}/keys/script_signing_private.pem --out ${P_OUTPUT_DIR} ${P_SOURCE_DIR}
    DEPENDS luapack ${_src}
    COMMENT "Packing Lua modules (${P_MODE}) for ${target}")
  add_custom_target(${target} DEPENDS ${P_OUTPUT_DIR}/luapack.stamp)
endfunction()
