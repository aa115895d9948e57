print("hi")
