# The end-to-end tests run the host executable on the example game.
add_dependencies(test_launch glyphhost example_game)
