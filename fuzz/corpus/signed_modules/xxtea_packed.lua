return { name = "x", [1] = 2 }
