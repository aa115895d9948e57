-- The game entry of the fixtures: records every call the host makes.
calls = calls or {}
local function note(s) calls[#calls + 1] = s end
Main = {
    Start = function() note('Start') end,
    OnLevelWasLoaded = function() note('OnLevelWasLoaded') end,
    OnApplicationPause = function(s) note('Pause:' .. type(s) .. ':' .. s) end,
    OnApplicationFocus = function(s) note('Focus:' .. type(s) .. ':' .. s) end,
    OnApplicationQuit = function() note('Quit') end,
}
return Main
