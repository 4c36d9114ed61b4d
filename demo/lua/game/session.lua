-- Which start of the scripts this is within one run of the program. A restart replaces the
-- whole script state, so the count is handed over in a preference: it is set just before the
-- restart and taken (and removed) by the next start. Preferences stay in memory until the
-- player saves them at exit, and the demo removes the key before it quits, so a new run of
-- the program always begins at run 1.
local Session = {}

local PREF_PENDING = "demo_restart_pending"
local PREF_STARTS = "demo_total_starts"

function Session.Begin()
    local prefs = Engine.PlayerPrefs
    local pending = prefs.GetInt(PREF_PENDING, 0)
    prefs.DeleteKey(PREF_PENDING)
    local starts = prefs.GetInt(PREF_STARTS, 0) + 1
    prefs.SetInt(PREF_STARTS, starts)
    return { run = pending + 1, starts = starts }
end

-- Called right before GameRoot restarts the application.
function Session.HandOver(session)
    Engine.PlayerPrefs.SetInt(PREF_PENDING, session.run)
end

-- Called before the demo quits.
function Session.End()
    Engine.PlayerPrefs.DeleteKey(PREF_PENDING)
end

return Session
