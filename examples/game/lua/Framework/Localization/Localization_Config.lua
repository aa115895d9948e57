-- The game's languages, each with the culture names it is also known by.
return {
    English = { "en", "en-US", "en-GB" },
    French = { "fr", "fr-FR", "fr-CA", "fr-BE" },
}
