-- The distribution channel through the device bridge: Initialize, then Login with the
-- player's record once InitializedEvent has come, and the LoginEvent answer printed. The
-- bridge's facade does not catch what the host raises (a refused login), so each call is
-- made under pcall and a failure is printed as a demo line; the session goes on either way.
local ChannelDemo = class("ChannelDemo")

-- Frames the channel may take for each answer before the demo goes on without it.
local WAIT_FRAMES = 120

function ChannelDemo:ctor(config)
    self.config = config
    self.state = "idle"
    self.frames = 0
    self.initialized = nil
    self.answer = nil
end

function ChannelDemo:Start()
    self.onInitialized = function(ok) self.initialized = ok end
    self.onLogin = function(json) self.answer = json end
    ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent + self.onInitialized
    ChannelAgent.LoginEvent = ChannelAgent.LoginEvent + self.onLogin
    print_log("demo: channel " .. ChannelAgent.GetChannelID() .. ", initialising")
    local ok, err = pcall(ChannelAgent.Initialize)
    if not ok then return self:Done("demo: channel initialise failed: " .. tostring(err)) end
    self.state = "initializing"
end

function ChannelDemo:Login()
    local info = ChannelUserInfo.New()
    info.UserID = "standin"
    info.RoleName = self.config.name
    info.RoleLevel = 1
    info.ZoneID = 1
    info.ZoneName = "Meadow"
    local ok, err = pcall(ChannelAgent.Login, info)
    if not ok then return self:Done("demo: channel login failed: " .. tostring(err)) end
    print_log("demo: channel login sent")
    self.state = "logging_in"
    self.frames = 0
end

function ChannelDemo:Done(line)
    if line then print_log(line) end
    self.state = "done"
end

-- Called every frame; true once the channel step is over (answered, failed or timed out).
function ChannelDemo:Update()
    if self.state == "done" then return true end
    self.frames = self.frames + 1
    if self.state == "initializing" then
        if self.initialized ~= nil then
            print_log("demo: channel initialised (" .. tostring(self.initialized) .. ")")
            if self.initialized then self:Login() else self:Done() end
        elseif self.frames > WAIT_FRAMES then
            self:Done("demo: the channel did not initialise in time; going on without it")
        end
    elseif self.state == "logging_in" then
        if self.answer then
            self:Done("demo: channel login answered: " .. self.answer)
        elseif self.frames > WAIT_FRAMES then
            self:Done("demo: the channel login was not answered in time; going on without it")
        end
    end
    return self.state == "done"
end

function ChannelDemo:Close()
    if self.onInitialized then
        ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent - self.onInitialized
        ChannelAgent.LoginEvent = ChannelAgent.LoginEvent - self.onLogin
        self.onInitialized = nil
    end
end

-- A local notification once the walk is over; its time comes from the game's clock (virtual
-- under a fixed step), never from the wall clock.
function ChannelDemo.Notify(id, title, message)
    local at = math.floor(Engine.Time.realtimeSinceStartup * 1000) + 60000
    local ok, err = pcall(LocalNotification.SendNotification, id, at, title, message)
    if ok then
        print_log(string.format("demo: notification sent (id %d, at %d ms)", id, at))
    else
        print_log("demo: notification failed: " .. tostring(err))
    end
end

return ChannelDemo
