return { English = "English" }
