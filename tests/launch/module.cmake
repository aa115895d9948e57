# The end-to-end tests run the host executable on the example game.
add_dependencies(test_launch glyphhost example_game)
# The update tests publish a version 2 of the example game with luapack and the bundle tool.
add_dependencies(test_launch bundletool luapack)
