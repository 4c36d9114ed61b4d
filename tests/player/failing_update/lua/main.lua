-- A game whose GameUpdate raises an error on every frame: the player must not report such a
-- run as a success.
local frames = 0
function GameUpdate()
    frames = frames + 1
    if frames == 1 then print_warning("failing update: first frame") end
    error("failing update: frame " .. frames)
end
function GameStop() end
function GameFocus(f) end
function GamePause(p) end
function ExecuteGm(gm) end
function Collectgarbage(param) return 0 end
print_log("failing update: main.lua started")
