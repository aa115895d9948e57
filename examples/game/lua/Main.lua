-- The game's entry: the host runs "require('Main') Main.Start()" once start-up is done, then calls
-- the frame functions (through Common) and the Main life-cycle functions.
local Cipher = require("Game.Cipher")

Main = {}

-- Package paths, relative to Assets/AssetsPackage.
local PUZZLES = "Puzzles/phrases.txt"
local WORDS = "Words/words.txt"

local game = {
    frames = 0,
    lateFrames = 0,
    fixedSteps = 0,
    loaders = {},
    puzzle = nil,
    words = nil,
    stepTimer = 0,
    finishedAt = nil,
}

-- Settings the host's tests (or a player) may change before Main.Start.
Main.secondsPerLetter = 0.05
Main.quitWhenSolved = true

local function assetText(asset)
    if asset == nil then return nil end
    return asset.text
end

local function loadAsset(path)
    local mgr = CS.AssetBundles.AssetBundleManager.Instance
    local loader = mgr:LoadAssetAsync(path, "TextAsset")
    if loader == nil then
        Common.Say("no_bundle", path)
        return
    end
    game.loaders[path] = loader
    Common.Say("loading", path)
end

function Main.Start()
    -- The messages follow the device's language on every run (this game has no language menu, so
    -- it keeps no saved choice); English fills what another language lacks.
    local localization = CS.Localization.Localization.Instance
    localization.SaveLanguage = false
    localization:Reload()
    Common.Say("language")
    Common.Say("game_starts", CS.Engine.Time.frameCount, CS.Engine.Application.targetFrameRate)
    loadAsset(PUZZLES)
    loadAsset(WORDS)
end

-- Called once an asset has arrived.
local function onAsset(path, asset)
    local text = assetText(asset)
    if text == nil then
        Common.Say("not_loaded", path)
        return
    end
    if path == WORDS then
        game.words = {}
        for _, w in ipairs(Common.Lines(text)) do game.words[w:upper()] = true end
        local n = 0
        for _ in pairs(game.words) do n = n + 1 end
        Common.Say("words_loaded", n)
    elseif path == PUZZLES then
        local phrases = Common.Lines(text)
        Common.Say("puzzles_loaded", #phrases)
        game.puzzle = Cipher.New(phrases[1], 20261226)
        Common.Say("puzzle", game.puzzle:Show())
    end
end

local function pollLoaders()
    for path, loader in pairs(game.loaders) do
        if loader:IsDone() then
            game.loaders[path] = nil
            local asset = loader.asset
            loader:Dispose()
            onAsset(path, asset)
        end
    end
end

local function checkWords()
    if not game.words then return end
    local known, total = 0, 0
    for word in game.puzzle.phrase:gmatch("%u+") do
        total = total + 1
        if game.words[word] then known = known + 1 end
    end
    Common.Say("solved", game.puzzle.phrase, known, total)
end

function Main.Update(deltaTime, unscaledDeltaTime)
    game.frames = game.frames + 1
    pollLoaders()
    local puzzle = game.puzzle
    if puzzle and not game.finishedAt then
        game.stepTimer = game.stepTimer + deltaTime
        if game.stepTimer >= Main.secondsPerLetter then
            game.stepTimer = 0
            if puzzle:Step() then
                Common.Say("puzzle", puzzle:Show())
            end
            if puzzle:IsSolved() and next(game.loaders) == nil then
                checkWords()
                game.finishedAt = game.frames
                Common.Say("finished", game.frames, game.lateFrames, game.fixedSteps)
                if Main.quitWhenSolved then CS.Engine.Application.Quit() end
            end
        end
    end
end

function Main.LateUpdate()
    game.lateFrames = game.lateFrames + 1
end

function Main.FixedUpdate(fixedDeltaTime)
    game.fixedSteps = game.fixedSteps + 1
end

function Main.OnLevelWasLoaded()
    Common.Log("Main.OnLevelWasLoaded")
end

function Main.OnApplicationPause(paused)
    Common.Log("Main.OnApplicationPause(%s)", paused)
end

function Main.OnApplicationFocus(focused)
    Common.Log("Main.OnApplicationFocus(%s)", focused)
end

function Main.OnApplicationQuit()
    Common.Say("goodbye", game.frames)
end

return Main
