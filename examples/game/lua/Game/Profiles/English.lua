-- The game's messages in English (the default language: it fills every gap of the others).
return {
    language = "playing in English",
    game_starts = "Main.Start: the game starts (frame {0}, target {1} fps)",
    loading = "loading {0}",
    no_bundle = "no bundle holds {0}",
    not_loaded = "{0} did not load",
    words_loaded = "word list loaded: {0} words",
    puzzles_loaded = "puzzles loaded: {0} phrases",
    puzzle = "puzzle: {0}",
    solved = "solved: {0} ({1} of {2} words in the dictionary)",
    finished = "finished after {0} frames, {1} late frames, {2} physics steps",
    goodbye = "Main.OnApplicationQuit: goodbye after {0} frames",
}
