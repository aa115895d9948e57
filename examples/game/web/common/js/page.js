// The page side of the example game's feedback and privacy pages. The host calls, after every
// load: setUserId(text), setActionUrl(text) (feedback), changeLanguages(name), setDefaultVal(json)
// and sets allowSubmit. Every value is shown as text, never as markup.
var allowSubmit = false;

var pageTexts = {
  English: {
    feedbackTitle: "Feedback", privacyTitle: "Privacy policy", userLabel: "Player", kindLabel: "About",
    kind1: "A problem", kind2: "An idea", kind3: "Something else", descLabel: "Tell us more",
    mailLabel: "Your e-mail", filesLabel: "Screenshots", submit: "Send",
    privacyBody: "The game keeps your progress on this device. It sends anonymous usage events and crash reports to improve the game."
  },
  French: {
    feedbackTitle: "Avis", privacyTitle: "Politique de confidentialité", userLabel: "Joueur", kindLabel: "Sujet",
    kind1: "Un problème", kind2: "Une idée", kind3: "Autre chose", descLabel: "Dites-nous en plus",
    mailLabel: "Votre e-mail", filesLabel: "Captures d'écran", submit: "Envoyer",
    privacyBody: "Le jeu garde votre progression sur cet appareil. Il envoie des événements d'usage anonymes et des rapports de plantage pour améliorer le jeu."
  }
};

function byId(id) { return document.getElementById(id); }

function setText(id, text) {
  var el = byId(id);
  if (el) el.textContent = text;
}

// The page-to-host call of the web view; "Back" closes the page.
function sendToHost(message) {
  if (window.GlyphHost && typeof window.GlyphHost.call === "function") window.GlyphHost.call(message);
}

function setUserId(id) { setText("userId", String(id)); }

function setActionUrl(url) {
  var form = byId("feedbackForm");
  if (form) form.setAttribute("action", String(url));
}

function changeLanguages(name) {
  name = String(name);
  var texts = pageTexts.hasOwnProperty(name) ? pageTexts[name] : pageTexts.English;
  document.documentElement.setAttribute("data-language", name);
  var nodes = document.querySelectorAll("[data-text]");
  for (var i = 0; i < nodes.length; i++) {
    var key = nodes[i].getAttribute("data-text");
    if (texts.hasOwnProperty(key)) nodes[i].textContent = texts[key];
  }
}

function setDefaultVal(json) {
  var data;
  try {
    data = JSON.parse(String(json));
  } catch (e) {
    return;
  }
  if (!data || typeof data !== "object") return;
  var radios = document.querySelectorAll("input[name=exampleRadios]");
  for (var i = 0; i < radios.length; i++) radios[i].checked = radios[i].value === String(data.exampleRadios);
  if (byId("description") && typeof data.description === "string") byId("description").value = data.description;
  if (byId("mail") && typeof data.mail === "string") byId("mail").value = data.mail;
  for (var n = 1; n <= 3; n++) {
    var value = data["customFile" + n];
    if (typeof value === "string") setText("customFile" + n + "Name", value);
  }
}

document.addEventListener("DOMContentLoaded", function () {
  var back = byId("back");
  if (back) back.addEventListener("click", function () { sendToHost("Back"); });
  var form = byId("feedbackForm");
  if (form) form.addEventListener("submit", function (e) { if (!allowSubmit) e.preventDefault(); });
});
