return {
    hello = "Hello",
    bye = "Goodbye",
}
