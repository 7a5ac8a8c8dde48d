-- Start-up of the demo game.
local Debug = OstrelEngine.Debug

local M = {}

function M.start()
    Debug.Log("[demo] main started")
end

return M
