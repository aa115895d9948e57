-- A module in a sub-folder, with a multi-byte text.
return { name = debug.getinfo(1, 'S').short_src, text = 'grüße', line = debug.getinfo(1, 'l').currentline }
