#!/usr/bin/env python3
"""Writes the Lua sources of the start-up benchmark's game: 1,000 generated modules, a common
module, and a Main whose Start requires every generated module and then quits the application.

  make_modules.py --out DIR [--count N]

DIR/lua/ holds the host's sources (Common/Common.lua, Main.lua, Gen/ModNNNN.lua);
DIR/plain.lua runs the same modules under the plain lua5.3 interpreter (package.path set to DIR/lua).
"""
import argparse, os

ap = argparse.ArgumentParser()
ap.add_argument('--out', required=True)
ap.add_argument('--count', type=int, default=1000)
a = ap.parse_args()
lua = os.path.join(a.out, 'lua')
os.makedirs(os.path.join(lua, 'Gen'), exist_ok=True)
os.makedirs(os.path.join(lua, 'Common'), exist_ok=True)
for i in range(a.count):
    body = [f'local M = {{ id = {i} }}']
    for j in range(20):
        body.append(f'function M.f{j}(x) local t = {{}} for k = 1, x do t[k] = k * {j + 1} + {i} end return #t end')
    body.append('return M')
    with open(os.path.join(lua, 'Gen', f'Mod{i:04d}.lua'), 'w') as f:
        f.write('\n'.join(body) + '\n')
with open(os.path.join(lua, 'Common', 'Common.lua'), 'w') as f:
    f.write('Common = {}\nreturn Common\n')
requires = '\n'.join(f'    require("Gen.Mod{i:04d}")' for i in range(a.count))
# Main has the life-cycle functions the host calls (the quit call runs on the way out).
with open(os.path.join(lua, 'Main.lua'), 'w') as f:
    f.write('Main = {}\nfunction Main.Start()\n' + requires + '\n'
            '    CS.Logger.Log("Main.Start: all modules loaded")\n'
            '    CS.Engine.Application.Quit()\nend\n'
            'function Main.OnLevelWasLoaded() end\n'
            'function Main.OnApplicationPause(state) end\n'
            'function Main.OnApplicationFocus(state) end\n'
            'function Main.OnApplicationQuit() end\n'
            'return Main\n')
with open(os.path.join(a.out, 'plain.lua'), 'w') as f:
    f.write(f'package.path = "{lua}/?.lua;" .. package.path\n' + requires.replace('    ', '') + '\n')
