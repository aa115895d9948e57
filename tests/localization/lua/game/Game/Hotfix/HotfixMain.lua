HotfixMain = { Start = function() end, Stop = function() end }
