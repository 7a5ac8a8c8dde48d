local t = {a = 1, [2] = "x"}
for k, v in pairs(t) do print(k, v) end
return function(...) return select("#", ...) end
