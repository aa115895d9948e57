return {
    hello = "Hello",
    greet = "Hello, {0}!",
    score = "{0} of {1}",
    braces = "{{{0}}}",
    only_default = "Only in English",
    empty = "",
}
