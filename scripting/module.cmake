# Debian's lpeg, linked statically. Debian's C++ build of Lua exports the Lua API under its C names
# (extern "C" linkage, errors thrown as C++ exceptions), so lpeg's calls resolve to it directly; the
# C build of Lua is never linked (its longjmp error path would bypass the C++ unwinding).
find_library(GLYPH_LPEG_LIB NAMES liblua5.3-lpeg.a PATHS /usr/lib/x86_64-linux-gnu REQUIRED)
target_link_libraries(glyphhost_lib PUBLIC ${GLYPH_LPEG_LIB})
