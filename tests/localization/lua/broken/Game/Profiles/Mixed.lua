-- Only text keys with text values count.
return {
    hello = "Salut",
    bye = 7,
    [3] = "three",
    nested = { "x" },
}
