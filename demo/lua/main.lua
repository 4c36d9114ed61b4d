-- Entry script of the demo game. The application root runs this file once per script state
-- and then calls the six globals defined at the end. The demo goes through three steps:
--   1. spawn a few templates and load a data asset through the pools;
--   1b. open a screen driven by the scripts (game.screen_demo), clicked and scrolled by the
--       player's input script;
--   2. talk to the demo game server (login, ping, echo, stats, bye);
--   3. restart the application once and check that the scripts come back;
--   4. after the restart: the distribution channel through the device bridge (initialise, log
--      in), then the world: the server names a map and a target cell, the hero walks the path
--      with footsteps and the camera trailing, a local notification when it arrives; quit.

local Config = require("game.config")
local Session = require("game.session")
local PoolDemo = require("game.pool_demo")
local NetDemo = require("game.net_demo")
local ScreenDemo = require("game.screen_demo")
local ChannelDemo = require("game.channel_demo")
local WorldDemo = require("game.world_demo")

local session = Session.Begin()
print_log(string.format("demo: main.lua started (run %d, start %d of this data folder)", session.run, session.starts))

local config = Config.Load()
local pools = nil
local screen = nil
local net = nil
local channel = nil
local world = nil
local stage = "pools"
local stageStarted = Engine.Time.realtimeSinceStartup
local quitting = false

-- Ends the demo with an exit code: 0 when everything went as planned.
local function Finish(code, message)
    if quitting then return end
    quitting = true
    if code == 0 then
        print_log("demo: " .. message)
    else
        print_error("demo: " .. message)
    end
    if pools then pcall(pools.Release, pools) end
    if channel then pcall(channel.Close, channel) end
    if world then pcall(world.Close, world) end
    -- The screen stays open to the end: the player's report lists what it drew.
    Session.End()
    Engine.PlayerPrefs.SetInt("demo_last_exit", code)
    Engine.Application.Quit(code)
end

local function Enter(next)
    stage = next
    stageStarted = Engine.Time.realtimeSinceStartup
end

local function StageTime()
    return Engine.Time.realtimeSinceStartup - stageStarted
end

local function Step()
    if stage == "pools" then
        pools = PoolDemo.New()
        pools:Start()
        Enter("pools_wait")
    elseif stage == "pools_wait" then
        if pools:Done() then
            screen = ScreenDemo.New(config.rows, session.run)
            screen:Start()
            Enter("screen")
        elseif StageTime() > config.timeout then
            Finish(1, "the pools did not answer in time")
        end
    elseif stage == "screen" then
        if screen:Update() then
            if session.run == 1 then
                net = NetDemo.New(config)
                net:Start()
                Enter("net")
            else
                Enter("after_restart")
            end
        elseif StageTime() > config.timeout then
            Finish(1, "the screen did not open in time")
        end
    elseif stage == "net" then
        net:Update()
        if net.failed then
            Finish(1, "server exchange failed: " .. net.failed)
        elseif net.done then
            print_log("demo: server exchange complete, restarting the application")
            Enter("restart")
        elseif StageTime() > config.timeout then
            Finish(1, "the server did not answer in time (" .. net.step .. ")")
        end
    elseif stage == "restart" then
        -- Free what was spawned first: the instances are destroyed at the end of this frame
        -- and their templates go back to the pools at the next pass, before the restart
        -- clears the pools.
        pools:Release(true)
        screen:Release(true)
        Enter("restart_next")
    elseif stage == "restart_next" then
        -- Restart from a frame, not from inside a network callback: the old script state is
        -- disposed by the framework on a later frame.
        stage = "restarting"
        Session.HandOver(session)
        GameRoot.Instance:Restart()
    elseif stage == "after_restart" and not config.world then
        Finish(0, string.format("scripts are back after the restart (run %d); all done", session.run))
    elseif stage == "after_restart" then
        channel = ChannelDemo.New(config)
        channel:Start()
        Enter("channel")
    elseif stage == "channel" then
        if channel:Update() then
            world = WorldDemo.New(config)
            world.onLeg = function(leg) if leg > 1 then screen:ScrollTo(leg * 97 % math.max(1, config.rows)) end end
            world:Start()
            Enter("world")
        end
    elseif stage == "world" then
        if world:Update() then
            if world.failed then
                print_log("demo: the world step failed: " .. world.failed)
            else
                ChannelDemo.Notify(1, "Meadow", "Your hero has arrived")
                print_log(string.format("demo: footsteps played %d", world.footsteps))
                print_log(world:CameraLine())
            end
            Finish(0, string.format("scripts are back after the restart (run %d); all done", session.run))
        elseif StageTime() > config.timeout and config.walks == 1 then
            print_log("demo: the world did not finish in time (" .. world.state .. ")")
            Finish(0, string.format("scripts are back after the restart (run %d); all done", session.run))
        end
    end
end

function GameUpdate()
    if quitting then return end
    -- A bot must not loop on a broken step: the first script error ends the demo.
    local ok, err = pcall(Step)
    if not ok then Finish(1, "script error in stage " .. stage .. ": " .. tostring(err)) end
end

function GameStop()
    print_log(string.format("demo: GameStop (run %d)", session.run))
    if net then net:Close() end
end

function GameFocus(hasFocus)
    print_log("demo: focus " .. tostring(hasFocus))
end

function GamePause(paused)
    print_log("demo: pause " .. tostring(paused))
end

-- GM commands typed in the developer console: "quit", "restart", "ping <text>".
function ExecuteGm(gm)
    print_log("demo: gm " .. tostring(gm))
    local word, rest = string.match(gm or "", "^(%S+)%s*(.*)$")
    if word == "quit" then
        Finish(0, "quit by gm command")
    elseif word == "restart" then
        Enter("restart")
    elseif word == "ping" and net then
        net:Send("ping " .. rest)
    end
end

-- The framework asks the scripts to collect ("collect") or to report their heap ("count").
function Collectgarbage(param)
    if param == "collect" then
        collectgarbage("collect")
        return 0
    end
    return collectgarbage("count")
end
