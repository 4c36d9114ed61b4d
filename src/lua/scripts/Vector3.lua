-- Vector3: the engine's 3D vector as a script value {x, y, z}. Values are copied: methods
-- return new vectors except Set, Scale and SetNormalize, which change the receiver.
local sqrt, acos, min, max, format = math.sqrt, math.acos, math.min, math.max, string.format
local rawget, setmetatable, type = rawget, setmetatable, type
local fixed = require("ValueText")
local rad2deg = 180 / math.pi

local Vector3 = { __typename = "Vector3" }
local get = {}
local statics = {}

local function new(x, y, z) return setmetatable({ x = x or 0, y = y or 0, z = z or 0 }, Vector3) end
local function clamp01(t) return t < 0 and 0 or (t > 1 and 1 or t) end

Vector3.__index = function(t, k)
    local v = rawget(Vector3, k)
    if v ~= nil then return v end
    local g = get[k]
    if g then return g(t) end
    return nil
end

function Vector3.New(x, y, z) return new(x, y, z) end
function Vector3:Clone() return new(self.x, self.y, self.z) end
function Vector3:Get() return self.x, self.y, self.z end
function Vector3:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0 return self end
function Vector3:Scale(s) self.x, self.y, self.z = self.x * s.x, self.y * s.y, self.z * s.z return self end

function Vector3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function Vector3.Cross(a, b) return new(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) end
function Vector3.SqrMagnitude(v) return v.x * v.x + v.y * v.y + v.z * v.z end
function Vector3.Magnitude(v) return sqrt(v.x * v.x + v.y * v.y + v.z * v.z) end
function Vector3.Distance(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return sqrt(dx * dx + dy * dy + dz * dz)
end
function Vector3.LerpUnclamped(a, b, t)
    return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function Vector3.Lerp(a, b, t) return Vector3.LerpUnclamped(a, b, clamp01(t)) end
-- A unit vector; zero when the magnitude is at most 1e-5. The receiver is not changed.
function Vector3.Normalize(v)
    local m = Vector3.Magnitude(v)
    if m > 1e-5 then return new(v.x / m, v.y / m, v.z / m) end
    return new(0, 0, 0)
end
function Vector3:SetNormalize()
    local n = Vector3.Normalize(self)
    self.x, self.y, self.z = n.x, n.y, n.z
    return self
end
-- Degrees, 0..180.
function Vector3.Angle(from, to)
    local d = sqrt(Vector3.SqrMagnitude(from) * Vector3.SqrMagnitude(to))
    if d < 1e-15 then return 0 end
    return acos(min(max(Vector3.Dot(from, to) / d, -1), 1)) * rad2deg
end
function Vector3.SignedAngle(from, to, axis)
    local a = Vector3.Angle(from, to)
    if Vector3.Dot(axis, Vector3.Cross(from, to)) < 0 then return -a end
    return a
end
function Vector3.ClampMagnitude(v, maxLength)
    if Vector3.SqrMagnitude(v) > maxLength * maxLength then return Vector3.Normalize(v) * maxLength end
    return new(v.x, v.y, v.z)
end
function Vector3.MoveTowards(current, target, maxDelta)
    local dx, dy, dz = target.x - current.x, target.y - current.y, target.z - current.z
    local sq = dx * dx + dy * dy + dz * dz
    if sq == 0 or (maxDelta >= 0 and sq <= maxDelta * maxDelta) then return new(target.x, target.y, target.z) end
    local d = sqrt(sq)
    return new(current.x + dx / d * maxDelta, current.y + dy / d * maxDelta, current.z + dz / d * maxDelta)
end
function Vector3.Project(v, n)
    local sq = Vector3.SqrMagnitude(n)
    if sq < 1e-15 then return new(0, 0, 0) end
    local d = Vector3.Dot(v, n) / sq
    return new(n.x * d, n.y * d, n.z * d)
end
function Vector3.ProjectOnPlane(v, n) return v - Vector3.Project(v, n) end
function Vector3.Reflect(dir, n) return dir - n * (2 * Vector3.Dot(n, dir)) end
function Vector3.Min(a, b) return new(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z)) end
function Vector3.Max(a, b) return new(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z)) end

get.magnitude = Vector3.Magnitude
get.sqrMagnitude = Vector3.SqrMagnitude
get.normalized = Vector3.Normalize

Vector3.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
Vector3.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z) end
Vector3.__mul = function(a, b)
    if type(a) == "number" then return new(b.x * a, b.y * a, b.z * a) end
    return new(a.x * b, a.y * b, a.z * b)
end
Vector3.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d) end
Vector3.__unm = function(a) return new(-a.x, -a.y, -a.z) end
-- Approximate, as the engine's: the squared distance below 9.99999944e-11.
Vector3.__eq = function(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return dx * dx + dy * dy + dz * dz < 9.99999944e-11
end
Vector3.__tostring = function(v) return "(" .. fixed(v.x, 1) .. ", " .. fixed(v.y, 1) .. ", " .. fixed(v.z, 1) .. ")" end

statics.zero = function() return new(0, 0, 0) end
statics.one = function() return new(1, 1, 1) end
statics.up = function() return new(0, 1, 0) end
statics.down = function() return new(0, -1, 0) end
statics.left = function() return new(-1, 0, 0) end
statics.right = function() return new(1, 0, 0) end
statics.forward = function() return new(0, 0, 1) end
statics.back = function() return new(0, 0, -1) end

setmetatable(Vector3, {
    __index = function(_, k) local s = statics[k] if s then return s() end end,
    __call = function(_, x, y, z) return new(x, y, z) end,
})

_G.Vector3 = Vector3
return Vector3
