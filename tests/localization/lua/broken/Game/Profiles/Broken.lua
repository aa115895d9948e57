-- A syntax error: the table is never closed.
return {
    hello = "Hallo kaputt",
