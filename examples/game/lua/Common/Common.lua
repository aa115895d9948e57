-- Helpers shared by every game module. The host loads this module before the game starts.
Common = {}

-- One informational line in the host log, prefixed with the game's name.
function Common.Log(fmt, ...)
    CS.Logger.Log("[glyphswap] " .. string.format(fmt, ...))
end

-- Splits a text into its lines (line feeds only; a trailing empty line is dropped).
function Common.Lines(text)
    local lines = {}
    for line in string.gmatch(text, "([^\n]*)\n?") do
        if line ~= "" then lines[#lines + 1] = line end
    end
    return lines
end

Common.Log("Common.Common loaded")
return Common
