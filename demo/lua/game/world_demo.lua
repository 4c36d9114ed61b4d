-- The world scene: the game server names the map and a target cell (`target`), the world
-- template of that map is spawned through the pools, its grid mask goes into GridFindWay, the
-- path's turning points are walked one after the other by the hero's MoveableObject while the
-- CameraFollow rig trails it, and every cell the hero enters plays a footstep (an AudioItem
-- of a group that keeps one voice, the oldest stopped by its time left) and is reported to
-- the server (`step`). The world's AmbianceAudio plays its loop by itself.
local WorldDemo = class("WorldDemo")

local WORLD_BUNDLE = "world/demo"
local FOOTSTEP_BUNDLE = "audio/demo"
-- Walking speed in world units (one cell) a second.
local SPEED = 4
-- With more than one leg: the frames the hero stands between two legs.
local PAUSE_FRAMES = 30

local function GameObjects() return Kalvora.Singleton_Kalvora_GameObjectPool.Instance end

local function Cell(position)
    return math.floor(position.x), math.floor(position.z)
end

function WorldDemo:ctor(config)
    self.config = config
    self.state = "connect"
    self.failed = nil
    self.serverGone = false
    self.inbox = {}
    self.cells = 0
    self.footsteps = 0
    self.leg = 0
    -- Called with the leg's number as each leg begins (the screen scrolls its list).
    self.onLeg = nil
end

function WorldDemo:Start()
    local client = NetClient.New()
    self.client = client
    self.messageHandle = client:ListenMessage(function(body) table.insert(self.inbox, body) end)
    self.disconnectHandle = client:ListenDisconnect(function()
        if self.state ~= "closing" then
            self.serverGone = true
            print_log("demo: the server went away during " .. self.state .. "; the walk goes on without it")
        end
    end)
    client:Connect(self.config.host, self.config.port, function(ok)
        if not ok then
            self.failed = "can not connect to " .. self.config.host .. ":" .. self.config.port
            return
        end
        client:StartReceive()
        self:Send("login " .. self.config.name)
        self.state = "login"
    end)
end

function WorldDemo:Send(body)
    if self.client and not self.serverGone then self.client:SendMsg(body) end
end

function WorldDemo:OnAnswer(body)
    if self.state == "login" then
        if not string.match(body, "^welcome ") then return self:Fail(body) end
        print_log("demo: world login answered, asking for a target")
        self:Send("target")
        self.state = "target"
    elseif self.state == "target" then
        local map, x, y = string.match(body, "^target (%S+) (%d+) (%d+)$")
        if not map then return self:Fail(body) end
        self.map, self.targetX, self.targetY = map, tonumber(x), tonumber(y)
        print_log(string.format("demo: target %s cell (%d, %d)", map, self.targetX, self.targetY))
        self.state = "spawning"
        GameObjects():SpawnAsset(WORLD_BUNDLE, map .. ".prefab", function(world)
            local ok, err = pcall(self.Enter, self, world)
            if not ok then self.failed = "the world did not open: " .. tostring(err) end
        end)
    end
    -- "step ok X Y" answers need nothing more.
end

function WorldDemo:Fail(body)
    self.failed = string.format("unexpected answer in %s: %q", self.state, body)
end

-- The world is there: its map into the path finder, the camera on the hero, the walk begins.
function WorldDemo:Enter(world)
    if world == nil then error("can not spawn " .. self.map .. ".prefab") end
    self.world = world
    local names = world:GetComponent("Kalvora.UINameTable")
    local variables = world:GetComponent("Kalvora.UIVariableTable")
    local width = variables:FindVariable("width"):GetInteger()
    local height = variables:FindVariable("height"):GetInteger()
    local grid = GridFindWay.New(width, height)
    grid:LoadData(width, height, variables:FindVariable("mask"):GetString())
    self.grid = grid
    MoveableObject.SetGridFindWay(grid)
    MoveableObject.SetLogicMap(0, 0, 1, 1)
    print_log(string.format("demo: world %s open, map %d x %d", self.map, grid.Width, grid.Height))

    self.hero = names:Find("hero")
    self.mover = self.hero:GetComponent("MoveableObject")
    self.follow = names:Find("camera"):GetComponent("CameraFollow")
    self.follow.Target = self.hero.transform
    self.follow:SyncImmediate()

    self.homeX, self.homeY = Cell(self.hero.transform.position)
    self.mover:SetMoveCallback(function(code)
        if code == 1 then self.reached = true end
    end)
    self:StartLeg(self.targetX, self.targetY)
end

-- One leg: the path from the hero's cell to (tx, ty), walked by its turning points.
function WorldDemo:StartLeg(tx, ty)
    local grid = self.grid
    local sx, sy = Cell(self.hero.transform.position)
    self.leg = self.leg + 1
    self.cellX, self.cellY = sx, sy
    if not grid:FindWay(sx, sy, tx, ty, false) then
        print_log(string.format("demo: no path from (%d, %d) to (%d, %d)", sx, sy, tx, ty))
        self.state = "arrived"
        return
    end
    grid:GenerateInflexPoints(0)
    self.points = {}
    for i = 0, grid:GetPathLenth() - 1 do
        local x, y = grid:GetPathPoint(i, nil, nil)
        table.insert(self.points, {x = x, y = y})
    end
    if self.leg == 1 then
        print_log(string.format("demo: path found: %d points from (%d, %d) to (%d, %d)", #self.points, sx, sy, tx, ty))
    else
        print_log(string.format("demo: leg %d walking", self.leg))
    end
    if self.onLeg then self.onLeg(self.leg) end
    self.next = 1
    self.state = "walking"
    self:WalkOn()
end

-- Towards the next turning point (the first is the cell the hero stands on).
function WorldDemo:WalkOn()
    self.reached = false
    self.next = self.next + 1
    local point = self.points[self.next]
    if not point then
        if self.leg > 1 then
            print_log(string.format("demo: leg %d arrived", self.leg))
        else
            local p = self.hero.transform.position
            print_log(string.format("demo: arrived at cell (%d, %d) after %d cells, position (%.2f, %.2f, %.2f)",
                self.cellX, self.cellY, self.cells, p.x, p.y, p.z))
        end
        local walks = self.config.walks
        if walks == 1 or (walks > 1 and self.leg >= walks) then
            self.state = "arrived"
        else
            self.state = "pausing"
            self.pause = PAUSE_FRAMES
        end
        return
    end
    self.mover:MoveTo(Vector3.New(point.x + 0.5, 0, point.y + 0.5), SPEED)
end

-- Each cell entered: a footstep at the hero, and the cell reported to the server.
function WorldDemo:Track()
    local x, y = Cell(self.hero.transform.position)
    if x == self.cellX and y == self.cellY then return end
    self.cellX, self.cellY = x, y
    self.cells = self.cells + 1
    self.footsteps = self.footsteps + 1
    AudioManager.PlayAndForget(FOOTSTEP_BUNDLE, self.config.footstep, self.hero.transform)
    self:Send(string.format("step %d %d", x, y))
end

-- Called every frame; true once the hero has arrived (or the world could not be entered).
function WorldDemo:Update()
    while #self.inbox > 0 and not self.failed do
        self:OnAnswer(table.remove(self.inbox, 1))
    end
    if self.failed then return true end
    if self.state == "walking" then
        self:Track()
        if self.reached then self:WalkOn() end
    elseif self.state == "pausing" then
        self.pause = self.pause - 1
        if self.pause <= 0 then
            -- Back and forth: even legs go home, odd ones to the target.
            if self.leg % 2 == 1 then self:StartLeg(self.homeX, self.homeY) else self:StartLeg(self.targetX, self.targetY) end
        end
    end
    return self.state == "arrived"
end

function WorldDemo:CameraLine()
    local c = self.follow.transform.position
    return string.format("demo: camera at (%.2f, %.2f, %.2f)", c.x, c.y, c.z)
end

function WorldDemo:Close()
    local client = self.client
    if not client then return end
    self.client = nil
    self.state = "closing"
    if not self.serverGone then client:SendMsg("bye") end
    client:UnlistenMessage(self.messageHandle)
    client:UnlistenDisconnect(self.disconnectHandle)
    client:Disconnect()
end

return WorldDemo
