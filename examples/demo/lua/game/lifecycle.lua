-- The four lifecycle events of the game root.
local Debug = OstrelEngine.Debug
local Time = OstrelEngine.Time
local Game = App.Game

local M = {}

function M.watch()
    Game.gamePauseDelegate:Add(function() Debug.Log("[demo] paused at frame " .. Time.frameCount) end)
    Game.gameResumeDelegate:Add(function() Debug.Log("[demo] resumed at frame " .. Time.frameCount) end)
    Game.gameQuitDelegate:Add(function() Debug.Log("[demo] quitting after frame " .. Time.frameCount) end)
    Game.gameDestroyDelegate:Add(function() Debug.Log("[demo] the game root is being destroyed") end)
end

return M
