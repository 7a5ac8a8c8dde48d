-- Start-up of the demo game.
local Debug = OstrelEngine.Debug

local M = {}

function M.start()
    Debug.Log("[demo] main started at frame " .. OstrelEngine.Time.frameCount)
    require('game.resources').show()
    require('game.lifecycle').watch()
    require('game.scheduling').start()
    require('game.ads').start()
    require('game.services').start()
end

return M
