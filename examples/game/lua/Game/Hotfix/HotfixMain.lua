-- Hot fixes delivered with a script update; the host starts and stops this module.
HotfixMain = {}

function HotfixMain.Start()
    Common.Log("HotfixMain.Start: no fixes in this build")
end

function HotfixMain.Stop()
    Common.Log("HotfixMain.Stop")
end

return HotfixMain
