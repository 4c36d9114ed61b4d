-- Start script of the Lua binding layer: the class helpers scripts and the binding share.
local setmetatable, getmetatable, rawget, pairs, type = setmetatable, getmetatable, rawget, pairs, type

-- class(name [, super]): a class table. cls.New(...) makes an instance and runs cls.ctor on
-- it; fields and methods are looked up along the super chain; metamethods are inherited.
function class(name, super)
    local cls = { __cname = name, super = super }
    cls.__index = cls
    if super then
        for k, v in pairs(super) do
            if type(k) == "string" and k:sub(1, 2) == "__" and k ~= "__index" and k ~= "__cname" then
                cls[k] = v
            end
        end
        setmetatable(cls, { __index = super })
    end
    cls.New = function(...)
        local obj = setmetatable({}, cls)
        -- Found along the script classes only: a host class table refuses names it lacks.
        local c = cls
        while c ~= nil and rawget(c, "__cname") ~= nil do
            local ctor = rawget(c, "ctor")
            if ctor then
                ctor(obj, ...)
                break
            end
            c = rawget(c, "super")
        end
        return obj
    end
    return cls
end

-- isinstance(obj, cls): obj was made by cls or by a class derived from it.
function isinstance(obj, cls)
    if type(obj) ~= "table" then return false end
    local c = getmetatable(obj)
    while c do
        if c == cls then return true end
        c = rawget(c, "super")
    end
    return false
end

-- handler(obj, method): a function that calls method with obj first, for callbacks.
function handler(obj, method)
    return function(...) return method(obj, ...) end
end

-- The engine's value types as script values (scripts/Vector2.lua ... Color.lua).
require("Vector2")
require("Vector3")
require("Vector4")
require("Quaternion")
require("Color")
