return {
    hello = "Bonjour",
    greet = "Bonjour, {0} !",
    score = "{0} sur {1}",
    braces = "«{0}»",
    empty = "",
}
