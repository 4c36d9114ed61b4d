-- Quaternion: the engine's rotation as a script value {x, y, z, w}. Euler angles are degrees
-- in the engine's order: about z first, then x, then y. q * q composes, q * v rotates a Vector3.
local sqrt, sin, cos, acos, abs, min, format = math.sqrt, math.sin, math.cos, math.acos, math.abs, math.min, string.format
local rawget, setmetatable, getmetatable = rawget, setmetatable, getmetatable
local fixed = require("ValueText")
local deg2rad, rad2deg = math.pi / 180, 180 / math.pi

local Quaternion = { __typename = "Quaternion" }
local get = {}
local statics = {}

local function new(x, y, z, w) return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 0 }, Quaternion) end
local function clamp01(t) return t < 0 and 0 or (t > 1 and 1 or t) end
local function mul(a, b)
    return new(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end

Quaternion.__index = function(t, k)
    local v = rawget(Quaternion, k)
    if v ~= nil then return v end
    local g = get[k]
    if g then return g(t) end
    return nil
end

function Quaternion.New(x, y, z, w) return new(x, y, z, w) end
function Quaternion:Clone() return new(self.x, self.y, self.z, self.w) end
function Quaternion:Get() return self.x, self.y, self.z, self.w end
function Quaternion:Set(x, y, z, w) self.x, self.y, self.z, self.w = x or 0, y or 0, z or 0, w or 0 return self end

-- Euler(x, y, z) or Euler(v).
function Quaternion.Euler(x, y, z)
    if y == nil and type(x) == "table" then x, y, z = x.x, x.y, x.z end
    local hx, hy, hz = x * deg2rad * 0.5, y * deg2rad * 0.5, z * deg2rad * 0.5
    local qx = new(sin(hx), 0, 0, cos(hx))
    local qy = new(0, sin(hy), 0, cos(hy))
    local qz = new(0, 0, sin(hz), cos(hz))
    return mul(mul(qy, qx), qz)
end
function Quaternion.AngleAxis(angle, axis)
    local len = sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z)
    if not (len > 1e-5) then return new(0, 0, 0, 1) end
    local half = angle * deg2rad * 0.5
    local s = sin(half) / len
    return new(axis.x * s, axis.y * s, axis.z * s, cos(half))
end
function Quaternion.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
-- Degrees between two rotations, 0..180.
function Quaternion.Angle(a, b)
    local d = min(abs(Quaternion.Dot(a, b)), 1)
    if d > 1 - 1e-6 then return 0 end
    return acos(d) * 2 * rad2deg
end
function Quaternion.Inverse(q) return new(-q.x, -q.y, -q.z, q.w) end
function Quaternion.Normalize(q)
    local len = sqrt(Quaternion.Dot(q, q))
    if not (len >= 1e-20) or len == math.huge then return new(0, 0, 0, 1) end
    return new(q.x / len, q.y / len, q.z / len, q.w / len)
end
function Quaternion.LerpUnclamped(a, b, t)
    local s = Quaternion.Dot(a, b) < 0 and -1 or 1
    return Quaternion.Normalize(new(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
        a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t))
end
function Quaternion.Lerp(a, b, t) return Quaternion.LerpUnclamped(a, b, clamp01(t)) end
function Quaternion.SlerpUnclamped(a, b, t)
    local c = Quaternion.Dot(a, b)
    local ex, ey, ez, ew = b.x, b.y, b.z, b.w
    if c < 0 then c, ex, ey, ez, ew = -c, -ex, -ey, -ez, -ew end
    local k0, k1
    if c > 1 - 1e-6 then
        k0, k1 = 1 - t, t
    else
        local omega = acos(c)
        local s = sin(omega)
        k0, k1 = sin((1 - t) * omega) / s, sin(t * omega) / s
    end
    return Quaternion.Normalize(new(a.x * k0 + ex * k1, a.y * k0 + ey * k1, a.z * k0 + ez * k1, a.w * k0 + ew * k1))
end
function Quaternion.Slerp(a, b, t) return Quaternion.SlerpUnclamped(a, b, clamp01(t)) end

get.normalized = Quaternion.Normalize

Quaternion.__mul = function(a, b)
    if getmetatable(b) == Quaternion then return mul(a, b) end
    -- A Vector3 (or any {x, y, z}) rotated by a.
    local x2, y2, z2 = a.x * 2, a.y * 2, a.z * 2
    local xx, yy, zz = a.x * x2, a.y * y2, a.z * z2
    local xy, xz, yz = a.x * y2, a.x * z2, a.y * z2
    local wx, wy, wz = a.w * x2, a.w * y2, a.w * z2
    return Vector3.New((1 - (yy + zz)) * b.x + (xy - wz) * b.y + (xz + wy) * b.z,
        (xy + wz) * b.x + (1 - (xx + zz)) * b.y + (yz - wx) * b.z,
        (xz - wy) * b.x + (yz + wx) * b.y + (1 - (xx + yy)) * b.z)
end
Quaternion.__unm = function(q) return new(-q.x, -q.y, -q.z, -q.w) end
-- Approximate, as the engine's: the dot product above 1 - 1e-6 (q and -q differ).
Quaternion.__eq = function(a, b) return Quaternion.Dot(a, b) > 1 - 1e-6 end
Quaternion.__tostring = function(q) return "(" .. fixed(q.x, 1) .. ", " .. fixed(q.y, 1) .. ", " .. fixed(q.z, 1) .. ", " .. fixed(q.w, 1) .. ")" end

statics.identity = function() return new(0, 0, 0, 1) end

setmetatable(Quaternion, {
    __index = function(_, k) local s = statics[k] if s then return s() end end,
    __call = function(_, x, y, z, w) return new(x, y, z, w) end,
})

_G.Quaternion = Quaternion
return Quaternion
