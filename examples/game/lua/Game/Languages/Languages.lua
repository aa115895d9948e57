-- Language -> its text table, the module Game.Profiles.<name>.
return {
    English = "English",
    French = "French",
}
