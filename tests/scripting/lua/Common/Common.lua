-- Loaded by the host's OnInit.
Common = { loaded = (Common and Common.loaded or 0) + 1 }
calls = calls or {}
