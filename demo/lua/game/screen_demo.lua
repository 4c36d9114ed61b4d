-- A screen driven by the scripts: the "ui/screen" template spawned through the pools, its
-- variables set and read back through their binds, its "confirm" event listened to, a button
-- whose clicks arrive as a player's would (the player's input script), a recycling list of
-- `rows` rows filled from the scripts' data and scrolled by a drag, and a gradient label
-- with one colour set here, and a translated label whose catalogue the scripts pick. One log
-- line per step.
local ScreenDemo = class("ScreenDemo")

-- How long the screen waits for a click and a scroll before the demo goes on without them.
local WAIT_FRAMES = 150
-- The list counts as scrolled once its position held still this many frames after moving.
local STILL_FRAMES = 10

local function GameObjects() return Kalvora.Singleton_Kalvora_GameObjectPool.Instance end
local function Scriptables() return Kalvora.Singleton_Kalvora_ScriptablePool.Instance end

-- The source text of the translated label (its TextI18N in the template holds the same).
local TRANSLATED = "Your inventory"

function ScreenDemo:ctor(rows, run)
    self.id = AssetID.New("ui/screen", "DemoScreen.prefab")
    self.rows = rows
    self.run = run
    self.instance = nil
    self.state = "idle"
    self.frames = 0
    self.clicks = 0
    self.cells = {}
    self.cellCount = 0
    self.lastPosition = 0
    self.still = 0
    self.data = {}
    for i = 1, rows do self.data[i] = string.format("Item %05d", i) end
end

-- The catalogue table first: the language must be written before anything reads it (the
-- screen's translated label does once it exists), since the first read stores the device's
-- language and a write of the same value then reloads nothing.
function ScreenDemo:Start()
    self.state = "loading"
    self.catalogId = AssetID.New("data/demo", "DemoCatalog.asset")
    Scriptables():Load(self.catalogId, function(catalog)
        if catalog == nil then
            print_error("demo: can not load " .. tostring(self.catalogId))
        else
            self.catalog = catalog
            self:ChooseLanguage(catalog)
        end
        self:Spawn()
    end)
end

-- The label's TextI18N follows the catalogue by itself; the script looks the text up once the
-- catalogue has arrived (ShowTranslation, every frame until then).
function ScreenDemo:ChooseLanguage(catalog)
    I18N.Catalog = catalog
    I18N.Language = Engine.Application.systemLanguage
end

function ScreenDemo:Spawn()
    GameObjects():SpawnAsset(self.id, function(instance)
        if instance == nil then
            print_error("demo: can not spawn " .. tostring(self.id))
            self.state = "done"
            return
        end
        self.instance = instance
        local ok, err = pcall(self.Open, self, instance)
        if not ok then
            print_error("demo: the screen did not open: " .. tostring(err))
            self.state = "done"
        end
    end)
end

function ScreenDemo:Open(screen)
    local variables = screen:GetComponent("Kalvora.UIVariableTable")
    local events = screen:GetComponent("Kalvora.UIEventTable")
    local names = screen:GetComponent("Kalvora.UINameTable")
    print_log(string.format("demo: screen open (run %d)", self.run))

    local title = variables:FindVariable("title")
    title:SetString("Inventory")
    print_log("demo: variable bound: title = " .. tostring(title:GetString()))
    self.clickCount = variables:FindVariable("clicks")

    self.confirmed = 0
    events:ListenEvent("confirm", function()
        self.confirmed = self.confirmed + 1
        print_log(string.format("demo: event confirm (%d)", self.confirmed))
    end)
    local button = names:Find("button"):GetComponent("Button")
    button:AddClickListener(function()
        self.clicks = self.clicks + 1
        self.clickCount:SetInteger(self.clicks)
        print_log(string.format("demo: button clicked (clicks variable %d)", self.clickCount:GetInteger()))
    end)

    local gradient = names:Find("gradient"):GetComponent("Kalvora.UIGradient")
    gradient.Color2 = Color.New(0.1, 0.8, 0.2, 1)

    local list = names:Find("list")
    self.scroller = list:GetComponent("SorvaneUI.SorvaneScroller.SorvaneScroller")
    local adapter = list:GetComponent("ListViewSimpleDelegate")
    adapter.NumberOfCellsDel = function() return self.rows end
    adapter.CellRefreshDel = function(cell, cellIndex, dataIndex)
        if not self.cells[cell] then
            self.cells[cell] = true
            self.cellCount = self.cellCount + 1
        end
        cell:GetComponent("Kalvora.UIVariableTable"):FindVariable("label"):SetString(self.data[dataIndex + 1])
    end
    self.scroller:ReloadData()
    print_log(string.format("demo: list of %d rows", self.rows))
    -- After the restart nothing is clicked: the screen is back once its list has cells.
    self.state = self.run == 1 and "waiting" or "filling"
end

function ScreenDemo:ShowTranslation()
    if self.translated or not self.catalog then return end
    local text = I18N.GetString(TRANSLATED)
    if text ~= TRANSLATED then
        self.translated = text
        print_log("demo: translated: " .. text)
    end
end

-- Called every frame; true once the screen has done what it shows.
function ScreenDemo:Update()
    self:ShowTranslation()
    if self.state == "done" then return true end
    -- The cells come in a late update; the canvas draws them in the frame after.
    if self.state == "filling" and self.cellCount > 0 then self.filled = (self.filled or 0) + 1 end
    if self.state == "filling" and (self.filled or 0) >= 2 then
        print_log(string.format("demo: screen is back with %d cells", self.cellCount))
        self.state = "done"
        return true
    end
    if self.state ~= "waiting" and self.state ~= "scrolling" and self.state ~= "filling" then return false end
    self.frames = self.frames + 1
    if self.state == "waiting" and self.clicks > 0 then self.state = "scrolling" end
    if self.state == "scrolling" then
        local position = self.scroller.ScrollPosition
        if position > 0 and position == self.lastPosition then
            self.still = self.still + 1
        else
            self.still = 0
        end
        self.lastPosition = position
        if self.still >= STILL_FRAMES then
            print_log(string.format("demo: list scrolled to row %d", self.scroller.StartDataIndex))
            print_log(string.format("demo: cells in use %d", self.cellCount))
            self.state = "done"
            return true
        end
    end
    if self.frames > WAIT_FRAMES then
        print_log("demo: no input came; the screen stays as it is")
        self.state = "done"
        return true
    end
    return false
end

-- Scrolls the list to a row at once (the benchmark's repeated session).
function ScreenDemo:ScrollTo(row)
    if self.scroller then self.scroller:JumpToDataIndex(row) end
end

-- Gives the screen back to its pool (destroyed before a restart, like the other instances).
function ScreenDemo:Release(destroy)
    if self.catalog then
        Scriptables():Free(self.catalog)
        self.catalog = nil
    end
    if self.instance then
        GameObjects():Free(self.instance, destroy == true)
        self.instance = nil
    end
end

return ScreenDemo
