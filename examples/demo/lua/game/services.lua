-- The store platform through the facades: start-up, login, the compliance
-- codes, the payment checks and reports; the OAID; and the native results
-- that the Android side hands in.
local Debug = OstrelEngine.Debug
local Time = OstrelEngine.Time
local SDK = Korvane.SDK

local M = {}

local function say(text)
    Debug.Log(string.format("[demo] %s (%.2f s)", text, Time.time))
end

-- One payment of 6.00 (600 cents): the limit check, the submission, the
-- charge and an event report.
local function pay()
    local order = '{"amount":600}'
    SDK.Pay.Instance:CheckPayLimit(order, function(ok)
        say("payment limit check: " .. tostring(ok))
        if not ok then return end
        SDK.Pay.Instance:SubmitPay(order, function(submitted)
            say("payment submitted: " .. tostring(submitted))
            SDK.Pay.Instance:Charge("taptap", order, function(charged, payload)
                say("charge taptap: " .. tostring(charged) .. " " .. payload)
            end)
            SDK.Wrapper.ReportCharge('{"orderid":"demo-0001","product":"gems_60","amount":600,"payment":"taptap"}')
            SDK.Wrapper.ReportEvent("shop_purchase", '{"product":"gems_60"}')
            say("charge and event reported")
        end)
    end)
end

local function login()
    SDK.Account.Instance:Login("taptap", function(ok, payload)
        -- The payload is the account's JSON text; it carries the access token,
        -- so only its length is shown.
        say("login taptap: " .. tostring(ok) .. " (" .. #payload .. " bytes of account)")
        if ok then pay() end
    end)
end

local function nativeResults()
    local resp = OstrelEngine.GameObject("NativeResp"):AddComponent(App.NativeResp)
    resp.wxlogin:Add(function(result, status) say("native WxLogin: " .. result .. " " .. status) end)
    resp.mobsubpolicy:Add(function(result, status) say("native MobSubPolicy: " .. result .. " " .. status) end)
end

function M.start()
    nativeResults()
    SDK.Account.Instance:SetOnCompliance(function(code) say("compliance code " .. code) end)
    SDK.Wrapper.CheckWord("勇者", function(ok, word) say("word check: " .. tostring(ok) .. " " .. word) end)
    -- The store starts first; the ad service starts once the OAID question
    -- is answered.
    SDK.Wrapper.Init()
    SDK.OAIDozv.Init(function() say("OAID: " .. tostring(SDK.Oaid.GetOaid())) end)
    -- The store answers its start-up on its own thread; log in once it is up.
    App.Loom.QueueOnMainThread(login, 0.5)
end

return M
