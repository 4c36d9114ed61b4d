-- A short conversation with the demo game server over Kalvora's TCP client. Each message is
-- one frame (the client adds the length); the server answers every request with one frame.
local NetDemo = class("NetDemo")

-- The echo carries zero bytes to show that bodies are bytes, not C strings.
local ECHO = "a\0b\0\0c"

local function Printable(bytes)
    return (string.gsub(bytes, "%c", function(c) return string.format("\\%d", string.byte(c)) end))
end

function NetDemo:ctor(config)
    self.config = config
    self.client = nil
    self.step = "connect"
    self.done = false
    self.failed = nil
    self.inbox = {}
end

function NetDemo:Start()
    local client = NetClient.New()
    self.client = client
    -- Messages and disconnects arrive on the main thread, from the scheduler.
    self.messageHandle = client:ListenMessage(function(body) table.insert(self.inbox, body) end)
    self.disconnectHandle = client:ListenDisconnect(function()
        if not self.done then self.failed = "disconnected during " .. self.step end
        print_log("demo: disconnected")
    end)
    print_log(string.format("demo: ~ connecting to %s:%d", self.config.host, self.config.port))
    client:Connect(self.config.host, self.config.port, function(ok)
        if not ok then
            self.failed = "can not connect to " .. self.config.host .. ":" .. self.config.port
            return
        end
        print_log("demo: connected")
        client:StartReceive()
        self:Ask("login", "login " .. self.config.name)
    end)
end

function NetDemo:Send(body)
    if self.client then self.client:SendMsg(body) end
end

-- Sends one request and remembers which answer comes next.
function NetDemo:Ask(step, body)
    self.step = step
    print_log("demo: send " .. Printable(body))
    self:Send(body)
end

-- Handles the answers that arrived since the last frame, one step at a time.
function NetDemo:Update()
    while #self.inbox > 0 and not self.failed do
        local body = table.remove(self.inbox, 1)
        print_log(string.format("demo: received %q (%d bytes)", Printable(body), #body))
        self:OnAnswer(body)
    end
end

function NetDemo:OnAnswer(body)
    local step = self.step
    if step == "login" then
        local name, id = string.match(body, "^welcome (%S+) (%d+)$")
        if not name then return self:Fail(body) end
        self.playerId = tonumber(id)
        print_log(string.format("demo: logged in as %s, player id %d", name, self.playerId))
        self:Ask("ping", "ping hello")
    elseif step == "ping" then
        if body ~= "pong hello" then return self:Fail(body) end
        self:Ask("echo", "echo " .. ECHO)
    elseif step == "echo" then
        if body ~= ECHO then return self:Fail(body) end
        print_log("demo: echo came back whole, zero bytes included")
        self:Ask("stats", "stats")
    elseif step == "stats" then
        local requests = string.match(body, "^stats requests=(%d+) name=")
        if not requests then return self:Fail(body) end
        print_log("demo: server counted " .. requests .. " requests")
        self:Ask("bye", "bye")
    elseif step == "bye" then
        if body ~= "bye " .. self.config.name then return self:Fail(body) end
        self.done = true
        self:Close()
    end
end

function NetDemo:Fail(body)
    self.failed = string.format("unexpected answer to %s: %q", self.step, Printable(body))
end

function NetDemo:Close()
    local client = self.client
    if not client then return end
    self.client = nil
    client:UnlistenMessage(self.messageHandle)
    client:UnlistenDisconnect(self.disconnectHandle)
    client:Disconnect()
end

return NetDemo
