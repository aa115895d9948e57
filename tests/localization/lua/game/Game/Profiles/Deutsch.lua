return {
    hello = "Hallo",
    only_third = "Nur auf Deutsch",
}
