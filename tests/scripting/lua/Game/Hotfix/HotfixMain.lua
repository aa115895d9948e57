hotfixLoads = (hotfixLoads or 0) + 1
calls = calls or {}
HotfixMain = {
    Start = function() calls[#calls + 1] = 'HotfixStart' end,
    Stop = function() calls[#calls + 1] = 'HotfixStop' end,
}
