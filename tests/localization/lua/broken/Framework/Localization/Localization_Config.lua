return {
    English = { "en" },
    Missing = { "xx" },
    Broken = { "yy" },
    NotTable = { "zz" },
    Empty = { "ee" },
    Mixed = { "mm" },
}
