return {
    English = "English",
    Missing = "NoSuchProfile",
    Broken = "Broken",
    NotTable = "NotTable",
    Empty = "Empty",
    Mixed = "Mixed",
}
