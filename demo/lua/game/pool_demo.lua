-- Templates and data through the pools: the HUD and a few coins are spawned from the
-- "ui/hud" bundle, the demo settings are loaded from "data/demo". Everything handed out is
-- given back once with Free.
local PoolDemo = class("PoolDemo")

local COIN_COUNT = 3

-- The process-wide pools, from their singleton bases.
local function GameObjects() return Kalvora.Singleton_Kalvora_GameObjectPool.Instance end
local function Scriptables() return Kalvora.Singleton_Kalvora_ScriptablePool.Instance end

function PoolDemo:ctor()
    self.hud = AssetID.New("ui/hud", "HUD.prefab")
    self.coin = AssetID.New("ui/hud", "Coin.prefab")
    self.settingsId = AssetID.New("data/demo", "DemoSettings.asset")
    self.pending = 0
    self.instances = {}
    self.settings = nil
    self.started = false
end

function PoolDemo:Start()
    if self.started then return end
    self.started = true
    local gameObjects = GameObjects()
    self:Spawn(gameObjects, self.hud)
    for _ = 1, COIN_COUNT do self:Spawn(gameObjects, self.coin) end

    self.pending = self.pending + 1
    Scriptables():Load(self.settingsId, function(asset)
        self.pending = self.pending - 1
        if asset == nil then
            print_error("demo: can not load " .. tostring(self.settingsId))
            return
        end
        self.settings = asset
        print_log("demo: loaded data asset " .. tostring(asset.name))
    end)
end

function PoolDemo:Spawn(pool, id)
    self.pending = self.pending + 1
    pool:SpawnAsset(id, function(instance)
        self.pending = self.pending - 1
        if instance == nil then
            print_error("demo: can not spawn " .. tostring(id))
            return
        end
        table.insert(self.instances, instance)
        print_log(string.format("demo: spawned %s (%d live)", instance.name, #self.instances))
    end)
end

function PoolDemo:Done()
    return self.started and self.pending == 0
end

-- Gives every instance and the data asset back to their pools. With `destroy` the instances
-- are destroyed instead of waiting in the pool: before a restart, so that their templates go
-- back to the pools a frame before the restart clears them.
function PoolDemo:Release(destroy)
    local gameObjects = GameObjects()
    for _, instance in ipairs(self.instances) do gameObjects:Free(instance, destroy == true) end
    self.instances = {}
    if self.settings then
        Scriptables():Free(self.settings)
        self.settings = nil
    end
end

return PoolDemo
