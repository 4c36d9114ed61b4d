-- A load-test bot: logs in to the demo server, then pings once a second, forever.
local cjson = require("cjson.safe")
local config = cjson.decode(StreamingAssets.ReadAllText("demo_config.json") or "{}") or {}
local client = NetClient.New()
local sent, received, last = 0, 0, 0
local connected = false
client:ListenMessage(function(body) received = received + 1 end)
client:ListenDisconnect(function() print_warning("bot: disconnected"); Engine.Application.Quit(1) end)
client:Connect(config.host or "127.0.0.1", config.port or 7420, function(ok)
    if not ok then print_error("bot: connect failed"); Engine.Application.Quit(1); return end
    connected = true
    client:StartReceive()
    client:SendMsg("login " .. (config.name or "bot"))
end)
function GameUpdate()
    -- Every message makes new strings; an incremental step a frame collects them as they
    -- come, so the heap stays at its live size however many frames the bot runs.
    collectgarbage("step", 0)
    if not connected then return end
    local now = Engine.Time.realtimeSinceStartup
    if now - last >= 1 then
        last = now
        sent = sent + 1
        client:SendMsg("ping " .. sent)
    end
end
function GameStop() client:Disconnect() end
function GameFocus(f) end
function GamePause(p) end
function ExecuteGm(gm) end
function Collectgarbage(param) return 0 end
print_log("bot: main.lua started")
