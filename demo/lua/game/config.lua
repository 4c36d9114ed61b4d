-- The demo's settings: where the game server is. The launcher writes "demo_config.json" into
-- the application package; without it the defaults below are used.
local cjson = require("cjson.safe")

local Config = {}

local FILE = "demo_config.json"
-- rows: the length of the screen's recycling list. walks: the legs the hero walks in the
-- world, there and back again (0: without end, for benchmarks that stop the player after N
-- frames). world: false ends the demo after the restart, before the channel and the world
-- (the session without them, for the load test's comparison). footstep: the sound item each
-- step plays (another name gives the missing-item fault run).
local DEFAULTS = { host = "127.0.0.1", port = 7420, name = "hero", timeout = 10, rows = 10000, walks = 1, world = true,
                   footstep = "Footstep.asset" }

function Config.Load()
    local config = {}
    for k, v in pairs(DEFAULTS) do config[k] = v end
    local ok, text = pcall(StreamingAssets.ReadAllText, FILE)
    if not ok then
        print_warning("demo: no " .. FILE .. " in the package, using " .. DEFAULTS.host .. ":" .. DEFAULTS.port)
        return config
    end
    local values, err = cjson.decode(text)
    if type(values) ~= "table" then
        print_error("demo: " .. FILE .. " does not parse: " .. tostring(err))
        return config
    end
    for k in pairs(DEFAULTS) do
        if values[k] ~= nil then config[k] = values[k] end
    end
    config.port = tonumber(config.port) or DEFAULTS.port
    config.timeout = tonumber(config.timeout) or DEFAULTS.timeout
    config.rows = math.max(0, math.floor(tonumber(config.rows) or DEFAULTS.rows))
    config.walks = math.max(0, math.floor(tonumber(config.walks) or DEFAULTS.walks))
    config.world = config.world ~= false
    config.footstep = tostring(config.footstep)
    print_log(string.format("demo: ~ server %s:%d, player '%s'", config.host, config.port, config.name))
    return config
end

return Config
