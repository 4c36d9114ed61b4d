-- Fixed-point text of a float as the engine prints it (C printf "%.<digits>f"): the exact
-- binary value rounded, a tie going to the even digit. LuaJIT's own formatter rounds ties
-- up, so the value scripts print through this.
local floor, abs, format, huge = math.floor, math.abs, string.format, math.huge

return function(v, digits)
    if v ~= v or v == huge or v == -huge then return format("%." .. digits .. "f", v) end
    local scale = 10 ^ digits
    local neg = v < 0 or (v == 0 and 1 / v < 0)
    local n = abs(v) * scale -- exact for float values and up to 3 digits
    local f = floor(n)
    local d = n - f
    if d > 0.5 or (d == 0.5 and f % 2 == 1) then f = f + 1 end
    local whole, frac = floor(f / scale), f % scale
    return format("%s%.0f.%0" .. digits .. "d", neg and "-" or "", whole, frac)
end
