-- Entry module of the demo game: the shell runs require 'main'.
local boot = require 'game.boot'

boot.start()
