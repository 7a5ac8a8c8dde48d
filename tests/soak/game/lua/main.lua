-- Soak game: every road of the shell, in cycles of 10 s of game time. Each
-- cycle works for 8 s and is quiet for the last 2, so the counts taken at
-- cycle ends (the player's --stats) are at rest; in the quiet part it logs
-- what it asked and what came back.
local Debug, GameObject, Object = OstrelEngine.Debug, OstrelEngine.GameObject, OstrelEngine.Object
local UI, V2 = OstrelEngine.UI, OstrelEngine.Vector2
local Loom, Timers = App.Loom, App.TimerManager.Instance
local Store, Ads = Korvane.SDK.CTapTap.Instance, Korvane.SDK.AdTapTap.Instance

local n = {
  queued = 0, ran = 0, timers = 0, objects = 0,
  logins = 0, loginAnswers = 0, compliance = 0,
  payments = 0, paymentAnswers = 0,
  adLoaded = 0, adFailed = 0, adShown = 0, adRewards = 0, adClosed = 0, adShows = 0,
  native = 0, scenes = 0, sceneDone = 0, clicks = 0, oaid = 0,
}

-- UI: a button the input script clicks.
local canvas = GameObject("Canvas")
local canvasRt = canvas:AddComponent(UI.RectTransform)
canvas:AddComponent(UI.Canvas)
canvas:AddComponent(UI.GraphicRaycaster)
local button = GameObject("Button")
local rt = button:AddComponent(UI.RectTransform)
rt:SetParent(canvasRt, false)
rt.anchorMin, rt.anchorMax, rt.pivot = V2(0, 0), V2(0, 0), V2(0, 0)
rt.sizeDelta, rt.anchoredPosition = V2(200, 80), V2(100, 50)
button:AddComponent(App.BlankNode)
App.EventTriggerListener.GetListener(button).onEvent:Add(function(obj, name)
  if name == "onPointerClick" then n.clicks = n.clicks + 1 end
end)

-- Native results, sent by the simulated Android glue.
local resp = GameObject("NativeResp"):AddComponent(App.NativeResp)
local function native() n.native = n.native + 1 end
resp.wxlogin:Add(native)
resp.mobsubpolicy:Add(native)

Store:SetOnCompliance(function(code) n.compliance = n.compliance + 1 end)
Store:Init()
Korvane.SDK.OAIDozv.Init(function() n.oaid = n.oaid + 1 end)
Ads:SetEvents(function(event, payload)
  if event == "onLoaded" then
    n.adLoaded = n.adLoaded + 1
  elseif event == "onFailed" then
    n.adFailed = n.adFailed + 1
  elseif event == "onShow" then
    n.adShown = n.adShown + 1
  elseif event == "onReward" then
    n.adRewards = n.adRewards + 1
  elseif event == "onClosed" then
    n.adClosed = n.adClosed + 1
  end
end)
Ads:Init()

local scenes = GameObject("Scenes"):AddComponent(App.SceneManager)

local function queue(f, delay)
  n.queued = n.queued + 1
  Loom.QueueOnMainThread(function() n.ran = n.ran + 1; f() end, delay or 0)
end

-- One cycle's work: objects with timers, dispatcher work, store calls,
-- an ad shown when one is ready, a scene loaded and unloaded.
local function work(cycle)
  for i = 1, 20 do
    local go = GameObject("Soak" .. i)
    local cb = go:AddComponent(App.LuaCallbackBehaviour)
    n.objects = n.objects + 1
    local task = Timers:Loop(function() n.timers = n.timers + 1 end, 0.1)
    queue(function()
      Timers:Remove(task)
      Object.Destroy(go)
    end, 1 + i * 0.2)
  end
  for i = 1, 50 do queue(function() end) end
  n.logins = n.logins + 1
  Store:Login(function(ok) n.loginAnswers = n.loginAnswers + 1 end)
  for i = 1, 3 do
    queue(function()
      n.payments = n.payments + 2
      Store:CheckPaymentLimit('{"amount":600}', function() n.paymentAnswers = n.paymentAnswers + 1 end)
      Store:SubmitPayment('{"amount":600}', function() n.paymentAnswers = n.paymentAnswers + 1 end)
    end, i)
  end
  queue(function()
    if Ads:Ready() then
      n.adShows = n.adShows + 1
      Ads:Show()
    end
  end, 2)
  n.scenes = n.scenes + 1
  scenes:LoadAsyncScene("soak", {"scene/one"}, function(p)
    if p == 100 then n.sceneDone = n.sceneDone + 1 end
  end)
  queue(function() scenes:UnLoadScene("soak") end, 6)
  queue(function() Store:Logout() end, 7)
end

local function report(cycle)
  local keys = {}
  for k in pairs(n) do keys[#keys + 1] = k end
  table.sort(keys)
  local parts = {}
  for _, k in ipairs(keys) do parts[#parts + 1] = k .. "=" .. n[k] end
  Debug.Log("[soak] cycle " .. cycle .. " " .. table.concat(parts, " "))
end

local cycle = 0
local function run()
  cycle = cycle + 1
  local this = cycle
  work(this)
  Loom.QueueOnMainThread(function() report(this) end, 9.5)
  Loom.QueueOnMainThread(run, 10)
end
Loom.QueueOnMainThread(run, 0.5)
