# The tools' tests run the executables of this build on the example game and on the script
# fixtures packed in each mode (tests/scripting/module.cmake).
add_dependencies(test_app glyphhost bundletool luapack example_game)
foreach(_fixture none none-bytecode xxtea xxtea-bytecode signature-bytecode)
  add_dependencies(test_app lua_bundles_${_fixture})
endforeach()
