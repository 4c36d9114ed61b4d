-- Vector4: the engine's 4D vector as a script value {x, y, z, w}.
local sqrt, min, max, format = math.sqrt, math.min, math.max, string.format
local rawget, setmetatable, type = rawget, setmetatable, type
local fixed = require("ValueText")

local Vector4 = { __typename = "Vector4" }
local get = {}
local statics = {}

local function new(x, y, z, w) return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 0 }, Vector4) end
local function clamp01(t) return t < 0 and 0 or (t > 1 and 1 or t) end

Vector4.__index = function(t, k)
    local v = rawget(Vector4, k)
    if v ~= nil then return v end
    local g = get[k]
    if g then return g(t) end
    return nil
end

function Vector4.New(x, y, z, w) return new(x, y, z, w) end
function Vector4:Clone() return new(self.x, self.y, self.z, self.w) end
function Vector4:Get() return self.x, self.y, self.z, self.w end
function Vector4:Set(x, y, z, w) self.x, self.y, self.z, self.w = x or 0, y or 0, z or 0, w or 0 return self end
function Vector4.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Vector4.SqrMagnitude(v) return Vector4.Dot(v, v) end
function Vector4.Magnitude(v) return sqrt(Vector4.Dot(v, v)) end
function Vector4.Distance(a, b) return Vector4.Magnitude(a - b) end
function Vector4.LerpUnclamped(a, b, t)
    return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
end
function Vector4.Lerp(a, b, t) return Vector4.LerpUnclamped(a, b, clamp01(t)) end
function Vector4.Normalize(v)
    local m = Vector4.Magnitude(v)
    if m > 1e-5 then return new(v.x / m, v.y / m, v.z / m, v.w / m) end
    return new(0, 0, 0, 0)
end
function Vector4.Scale(a, b) return new(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w) end
function Vector4.Min(a, b) return new(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z), min(a.w, b.w)) end
function Vector4.Max(a, b) return new(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z), max(a.w, b.w)) end

get.magnitude = Vector4.Magnitude
get.sqrMagnitude = Vector4.SqrMagnitude
get.normalized = Vector4.Normalize

Vector4.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
Vector4.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
Vector4.__mul = function(a, b)
    if type(a) == "number" then a, b = b, a end
    return new(a.x * b, a.y * b, a.z * b, a.w * b)
end
Vector4.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d, a.w / d) end
Vector4.__unm = function(a) return new(-a.x, -a.y, -a.z, -a.w) end
Vector4.__eq = function(a, b) return Vector4.SqrMagnitude(a - b) < 9.99999944e-11 end
Vector4.__tostring = function(v) return "(" .. fixed(v.x, 1) .. ", " .. fixed(v.y, 1) .. ", " .. fixed(v.z, 1) .. ", " .. fixed(v.w, 1) .. ")" end

statics.zero = function() return new(0, 0, 0, 0) end
statics.one = function() return new(1, 1, 1, 1) end

setmetatable(Vector4, {
    __index = function(_, k) local s = statics[k] if s then return s() end end,
    __call = function(_, x, y, z, w) return new(x, y, z, w) end,
})

_G.Vector4 = Vector4
return Vector4
