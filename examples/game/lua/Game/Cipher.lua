-- The word-cipher puzzle: a phrase whose letters are substituted; the player restores it letter
-- by letter. Here a scripted player solves it, one letter per step.
local Cipher = {}
Cipher.__index = Cipher

local ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

-- A fixed substitution derived from a seed, so every run shows the same puzzle.
local function makeKey(seed)
    local letters = {}
    for i = 1, 26 do letters[i] = ALPHABET:sub(i, i) end
    local x = seed
    for i = 26, 2, -1 do
        x = (x * 1103515245 + 12345) % 2147483648
        local j = x % i + 1
        letters[i], letters[j] = letters[j], letters[i]
    end
    local key = {}
    for i = 1, 26 do key[ALPHABET:sub(i, i)] = letters[i] end
    return key
end

function Cipher.New(phrase, seed)
    local self = setmetatable({}, Cipher)
    self.phrase = phrase:upper()
    self.key = makeKey(seed)
    self.solved = {}
    self.order = {}
    local seen = {}
    for ch in self.phrase:gmatch("%u") do
        if not seen[ch] then
            seen[ch] = true
            self.order[#self.order + 1] = ch
        end
    end
    return self
end

-- The phrase as the player sees it: solved letters in place, the others enciphered.
function Cipher:Show()
    return (self.phrase:gsub("%u", function(ch)
        if self.solved[ch] then return ch end
        return self.key[ch]:lower()
    end))
end

-- Restores one more letter; false once every letter is restored.
function Cipher:Step()
    for _, ch in ipairs(self.order) do
        if not self.solved[ch] then
            self.solved[ch] = true
            return true
        end
    end
    return false
end

function Cipher:IsSolved()
    for _, ch in ipairs(self.order) do
        if not self.solved[ch] then return false end
    end
    return true
end

return Cipher
