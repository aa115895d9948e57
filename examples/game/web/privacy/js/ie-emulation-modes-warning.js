// Notes in the console when the page runs in an old document mode (the page needs a current engine).
if (document.documentMode && document.documentMode < 10 && window.console) console.warn("old document mode: " + document.documentMode);
