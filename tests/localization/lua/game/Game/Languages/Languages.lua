-- Language name -> profile module (Game.Profiles.<name>). Klingon is configured without texts.
return {
    English = "English",
    French = "French",
    German = "Deutsch",
    Klingon = "",
}
