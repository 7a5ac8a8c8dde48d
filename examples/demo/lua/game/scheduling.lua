-- Timers of the timer service and work for the main-thread dispatcher.
local Debug = OstrelEngine.Debug
local Time = OstrelEngine.Time
local Loom = App.Loom

local M = {}

local function at(what)
    Debug.Log(string.format("[demo] %s (frame %d, %.2f s)", what, Time.frameCount, Time.time))
end

function M.start()
    local timers = App.TimerManager.Instance

    -- A per-frame task that takes itself out after three frames.
    local frames = 0
    local frameTask
    frameTask = timers:Frame(function()
        frames = frames + 1
        at("frame timer tick " .. frames)
        if frames == 3 then timers:Remove(frameTask) end
    end)

    -- A repeating task every second of game time, stopped after three runs.
    local loops = 0
    local loopTask
    loopTask = timers:Loop(function()
        loops = loops + 1
        at("loop timer " .. loops)
        if loops == 3 then timers:Remove(loopTask) end
    end, 1.0)

    timers:Delay(function() at("delay timer after 1.5 s") end, 1.5)

    Loom.QueueOnMainThread(function() at("queued for the next frame") end)
    Loom.QueueOnMainThread(function() at("queued with a delay of 2 s") end, 2.0)

    -- Worker jobs take C++ work only: the Lua state belongs to the main thread.
    local ok, err = pcall(Loom.RunAsync, function() end)
    Debug.Log("[demo] Loom.RunAsync with a Lua function refused: " .. tostring(not ok) .. " (" .. tostring(err) .. ")")
end

return M
