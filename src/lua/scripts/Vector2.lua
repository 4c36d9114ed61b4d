-- Vector2: the engine's 2D vector as a script value {x, y}. * and / also take two vectors
-- (component-wise), as the engine's do.
local sqrt, acos, min, max, format = math.sqrt, math.acos, math.min, math.max, string.format
local rawget, setmetatable, type = rawget, setmetatable, type
local fixed = require("ValueText")
local rad2deg = 180 / math.pi

local Vector2 = { __typename = "Vector2" }
local get = {}
local statics = {}

local function new(x, y) return setmetatable({ x = x or 0, y = y or 0 }, Vector2) end
local function clamp01(t) return t < 0 and 0 or (t > 1 and 1 or t) end

Vector2.__index = function(t, k)
    local v = rawget(Vector2, k)
    if v ~= nil then return v end
    local g = get[k]
    if g then return g(t) end
    return nil
end

function Vector2.New(x, y) return new(x, y) end
function Vector2:Clone() return new(self.x, self.y) end
function Vector2:Get() return self.x, self.y end
function Vector2:Set(x, y) self.x, self.y = x or 0, y or 0 return self end
function Vector2.Dot(a, b) return a.x * b.x + a.y * b.y end
function Vector2.SqrMagnitude(v) return v.x * v.x + v.y * v.y end
function Vector2.Magnitude(v) return sqrt(v.x * v.x + v.y * v.y) end
function Vector2.Distance(a, b)
    local dx, dy = a.x - b.x, a.y - b.y
    return sqrt(dx * dx + dy * dy)
end
function Vector2.LerpUnclamped(a, b, t) return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t) end
function Vector2.Lerp(a, b, t) return Vector2.LerpUnclamped(a, b, clamp01(t)) end
function Vector2.Normalize(v)
    local m = Vector2.Magnitude(v)
    if m > 1e-5 then return new(v.x / m, v.y / m) end
    return new(0, 0)
end
function Vector2:SetNormalize()
    local n = Vector2.Normalize(self)
    self.x, self.y = n.x, n.y
    return self
end
function Vector2.Angle(from, to)
    local d = sqrt(Vector2.SqrMagnitude(from) * Vector2.SqrMagnitude(to))
    if d < 1e-15 then return 0 end
    return acos(min(max(Vector2.Dot(from, to) / d, -1), 1)) * rad2deg
end
function Vector2.SignedAngle(from, to)
    local a = Vector2.Angle(from, to)
    if from.x * to.y - from.y * to.x < 0 then return -a end
    return a
end
function Vector2.Scale(a, b) return new(a.x * b.x, a.y * b.y) end
function Vector2.Min(a, b) return new(min(a.x, b.x), min(a.y, b.y)) end
function Vector2.Max(a, b) return new(max(a.x, b.x), max(a.y, b.y)) end
function Vector2.Perpendicular(v) return new(-v.y, v.x) end

get.magnitude = Vector2.Magnitude
get.sqrMagnitude = Vector2.SqrMagnitude
get.normalized = Vector2.Normalize

Vector2.__add = function(a, b) return new(a.x + b.x, a.y + b.y) end
Vector2.__sub = function(a, b) return new(a.x - b.x, a.y - b.y) end
Vector2.__mul = function(a, b)
    if type(a) == "number" then return new(b.x * a, b.y * a) end
    if type(b) == "number" then return new(a.x * b, a.y * b) end
    return new(a.x * b.x, a.y * b.y)
end
Vector2.__div = function(a, b)
    if type(b) == "number" then return new(a.x / b, a.y / b) end
    return new(a.x / b.x, a.y / b.y)
end
Vector2.__unm = function(a) return new(-a.x, -a.y) end
Vector2.__eq = function(a, b)
    local dx, dy = a.x - b.x, a.y - b.y
    return dx * dx + dy * dy < 9.99999944e-11
end
Vector2.__tostring = function(v) return "(" .. fixed(v.x, 1) .. ", " .. fixed(v.y, 1) .. ")" end

statics.zero = function() return new(0, 0) end
statics.one = function() return new(1, 1) end
statics.up = function() return new(0, 1) end
statics.down = function() return new(0, -1) end
statics.left = function() return new(-1, 0) end
statics.right = function() return new(1, 0) end

setmetatable(Vector2, {
    __index = function(_, k) local s = statics[k] if s then return s() end end,
    __call = function(_, x, y) return new(x, y) end,
})

_G.Vector2 = Vector2
return Vector2
