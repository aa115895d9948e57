local t = {} return t
