-- The rewarded video through Korvane.SDK.Ads: the ad service loads its first
-- ad by itself once it has started; the game shows it once, polls Ready()
-- as a "watch an ad" button would, and quits once the next ad is loaded.
local Debug = OstrelEngine.Debug
local Time = OstrelEngine.Time
local Ads = Korvane.SDK.Ads

local M = {}

local function say(text)
    Debug.Log(string.format("[demo] %s (%.2f s)", text, Time.time))
end

local loaded = 0     -- "onLoaded" events seen
local shown = false  -- the one show was asked for
local ready = nil    -- the last answer of Ready(), to log only its changes

local function poll()
    if loaded == 0 then return end  -- before the service is up, Ready() would start it again
    local now = Ads.Instance:Ready()
    if now ~= ready then
        ready = now
        say("ad ready: " .. tostring(now))
    end
end

local handlers = {
    onLoaded = function()
        loaded = loaded + 1
        if not shown then
            shown = true
            App.Loom.QueueOnMainThread(function()
                say("showing the rewarded video")
                Ads.Instance:Show()
            end, 1.0)
        elseif loaded == 2 then
            App.Loom.QueueOnMainThread(function()
                say("road done, quitting")
                OstrelEngine.Application.Quit()
            end, 1.0)
        end
    end,
}

function M.start()
    Ads.Instance:SetEvents(function(name, payload)
        say("ad event " .. name .. (payload ~= "" and " " .. payload or ""))
        local h = handlers[name]
        if h then h(payload) end
    end)
    App.TimerManager.Instance:Loop(poll, 0.5)
end

return M
