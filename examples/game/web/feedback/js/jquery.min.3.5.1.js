// Small DOM helpers of the example feedback page (the example's own, not a library).
function $all(selector) { return Array.prototype.slice.call(document.querySelectorAll(selector)); }
