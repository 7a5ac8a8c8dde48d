-- A text resource from its bundle, and the JSON module on a config resource.
local Debug = OstrelEngine.Debug
local ResourceManager = App.ResourceManager
local json = require 'rapidjson'

local M = {}

function M.show()
    local welcome = ResourceManager.GetTextAsset("text/welcome.txt")
    Debug.Log("[demo] resource text/welcome.txt: " .. (welcome and welcome.text:gsub("%s+$", "") or "missing"))
    local ads = ResourceManager.GetTextAsset("json/sdk/AdTapTap.json")
    if ads then
        local config = json.decode(ads.text)
        Debug.Log("[demo] json/sdk/AdTapTap.json slot " .. tostring(config.slotId))
    end
end

return M
