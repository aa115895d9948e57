return "signed"
