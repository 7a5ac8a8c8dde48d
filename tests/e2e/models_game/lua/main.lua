-- 100 models of one controller play one clip; each logs its notifications.
local E = OstrelEngine
local Debug = E.Debug

local controller = App.ResourceManager.Get("models/hero.controller", E.RuntimeAnimatorController)
if not controller then
  Debug.LogError("[fixture] no controller")
  return
end

for i = 1, 100 do
  local name = "model" .. i
  local go = E.GameObject(name)
  local animator = go:AddComponent(E.Animator)
  animator.runtimeAnimatorController = controller
  local model = go:AddComponent(App.ModelAnimationBehaviour)
  model:AddLuaCallback("Attack.Start", function() Debug.Log("[fixture] " .. name .. " Attack.Start") end)
  model:AddLuaCallback("Attack.Complete", function() Debug.Log("[fixture] " .. name .. " Attack.Complete") end)
  animator:Play("Attack")
end

for _, clip in ipairs(controller.animationClips) do
  Debug.Log("[fixture] clip " .. clip.name .. " events " .. #clip.events)
end
