-- A game that talks to the device bridge: it logs in, schedules a notification and reports the
-- frame at which each channel callback reaches it, then quits.
local frames = 0
local function frame() return Engine.Time.frameCount end
ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent + function(ok)
    print_log("device host: initialized " .. tostring(ok) .. " at frame " .. frame())
end
ChannelAgent.LoginEvent = ChannelAgent.LoginEvent + function(json)
    print_log("device host: login reply " .. json .. " at frame " .. frame())
end
ChannelAgent.Initialize()
local info = ChannelUserInfo.New()
info.UserID = "private-user"
info.RoleName = "Kestrel"
ChannelAgent.Login(info)
LocalNotification.SendRepeatingNotification(7, 1000, CalendarUnit.Day, "Energy", "Full again")
print_log("device host: version " .. DeviceTool.GetVersion())
function GameUpdate()
    frames = frames + 1
    if frames == 60 then Engine.Application.Quit(0) end
end
function GameStop() end
function GameFocus(f) end
function GamePause(p) end
function ExecuteGm(gm) end
function Collectgarbage(param) return 0 end
print_log("device host: main.lua started")
