// Shows the chosen file's name under its picker on the example feedback page.
document.addEventListener("change", function (e) {
  var input = e.target;
  if (!input || input.type !== "file" || !input.files || !input.files.length) return;
  var name = input.parentNode.querySelector("span");
  if (name) name.textContent = input.files[0].name;
});
