# The layering tests compare the host's list and docs/architecture.md with the module targets
# this build makes.
glyph_module_table(_glyph_modules)
target_compile_definitions(test_host PRIVATE GLYPH_MODULE_TABLE="${_glyph_modules}")
