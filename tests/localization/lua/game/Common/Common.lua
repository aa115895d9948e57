-- Run by the Lua host when its environment is (re)built.
Common = { builds = (Common and Common.builds or 0) + 1 }
