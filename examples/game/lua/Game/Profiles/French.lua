-- The game's messages in French.
return {
    language = "partie en français",
    game_starts = "Main.Start : la partie commence (image {0}, objectif {1} images/s)",
    loading = "chargement de {0}",
    no_bundle = "aucun paquet ne contient {0}",
    not_loaded = "{0} n'a pas pu être chargé",
    words_loaded = "liste de mots chargée : {0} mots",
    puzzles_loaded = "énigmes chargées : {0} phrases",
    puzzle = "énigme : {0}",
    solved = "résolu : {0} ({1} mots sur {2} dans le dictionnaire)",
    finished = "terminé après {0} images, {1} images tardives, {2} pas physiques",
    goodbye = "Main.OnApplicationQuit : au revoir après {0} images",
}
