-- Helpers shared by every game module. The host loads this module before the game starts.
Common = {}

-- One informational line in the host log, prefixed with the game's name.
function Common.Log(fmt, ...)
    CS.Logger.Log("[glyphswap] " .. string.format(fmt, ...))
end

-- One informational line in the player's language: the text of key in the current language's
-- table (Game.Profiles.<language>), with {0}, {1}, ... replaced by the arguments.
function Common.Say(key, ...)
    local text = CS.Localization.Localization.Instance:GetTranslationText(key, nil, ...)
    Common.Log("%s", text)
end

-- Splits a text into its lines (line feeds only; a trailing empty line is dropped).
function Common.Lines(text)
    local lines = {}
    for line in string.gmatch(text, "([^\n]*)\n?") do
        if line ~= "" then lines[#lines + 1] = line end
    end
    return lines
end

-- The host binds the global frame functions right after this module has run, before the game's
-- entry module is loaded, so they are defined here and hand each call to the game when it has
-- one (Main.Update, Main.LateUpdate, Main.FixedUpdate).
function Update(deltaTime, unscaledDeltaTime)
    if Main and Main.Update then Main.Update(deltaTime, unscaledDeltaTime) end
end

function LateUpdate()
    if Main and Main.LateUpdate then Main.LateUpdate() end
end

function FixedUpdate(fixedDeltaTime)
    if Main and Main.FixedUpdate then Main.FixedUpdate(fixedDeltaTime) end
end

Common.Log("Common.Common loaded")
return Common
