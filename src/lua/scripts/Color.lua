-- Color: the engine's colour as a script value {r, g, b, a} (floats, usually 0..1).
local max, min, format = math.max, math.min, string.format
local rawget, setmetatable, type, getmetatable = rawget, setmetatable, type, getmetatable
local fixed = require("ValueText")

local Color = { __typename = "Color" }
local get = {}
local statics = {}

local function new(r, g, b, a) return setmetatable({ r = r or 0, g = g or 0, b = b or 0, a = a or 1 }, Color) end
local function clamp01(t) return t < 0 and 0 or (t > 1 and 1 or t) end

Color.__index = function(t, k)
    local v = rawget(Color, k)
    if v ~= nil then return v end
    local g = get[k]
    if g then return g(t) end
    return nil
end

-- New(r, g, b [, a]): alpha defaults to 1.
function Color.New(r, g, b, a) return new(r, g, b, a) end
function Color:Clone() return new(self.r, self.g, self.b, self.a) end
function Color:Get() return self.r, self.g, self.b, self.a end
function Color:Set(r, g, b, a) self.r, self.g, self.b, self.a = r or 0, g or 0, b or 0, a or 1 return self end
function Color.LerpUnclamped(x, y, t)
    return new(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end
function Color.Lerp(x, y, t) return Color.LerpUnclamped(x, y, clamp01(t)) end

get.grayscale = function(c) return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b end
get.maxColorComponent = function(c) return max(c.r, c.g, c.b) end

Color.__add = function(x, y) return new(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
Color.__sub = function(x, y) return new(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
Color.__mul = function(x, y)
    if type(x) == "number" then x, y = y, x end
    if type(y) == "number" then return new(x.r * y, x.g * y, x.b * y, x.a * y) end
    return new(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
Color.__div = function(x, d) return new(x.r / d, x.g / d, x.b / d, x.a / d) end
Color.__eq = function(x, y)
    local dr, dg, db, da = x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11
end
Color.__tostring = function(c) return "RGBA(" .. fixed(c.r, 3) .. ", " .. fixed(c.g, 3) .. ", " .. fixed(c.b, 3) .. ", " .. fixed(c.a, 3) .. ")" end

statics.white = function() return new(1, 1, 1, 1) end
statics.black = function() return new(0, 0, 0, 1) end
statics.red = function() return new(1, 0, 0, 1) end
statics.green = function() return new(0, 1, 0, 1) end
statics.blue = function() return new(0, 0, 1, 1) end
statics.clear = function() return new(0, 0, 0, 0) end
statics.yellow = function() return new(1, 0.92156863, 0.015686275, 1) end
statics.cyan = function() return new(0, 1, 1, 1) end
statics.magenta = function() return new(1, 0, 1, 1) end
statics.gray = function() return new(0.5, 0.5, 0.5, 1) end
statics.grey = statics.gray

setmetatable(Color, {
    __index = function(_, k) local s = statics[k] if s then return s() end end,
    __call = function(_, r, g, b, a) return new(r, g, b, a) end,
})

_G.Color = Color
return Color
