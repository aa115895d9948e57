/*
 * Answers ad and consent calls the way a mobile ads SDK would. Loads and consent requests are
 * recorded on the caller's thread, then a posted job works out the result and raises callbacks and
 * events on the SDK thread. One State, guarded by its mutex, holds the load schedules, the consent
 * answers and weak pointers to the ads on screen, through which simulated clicks and closes find
 * their target. Callbacks and events run with no lock of this code held, so a handler may call
 * straight back in. Full-screen ads, banners and loaders must be owned by a shared_ptr, because
 * their jobs use shared_from_this.
 */
#include "platform/AdsSdk.h"

#include <map>
#include <mutex>

#include "engine/Texture.h"
#include "platform/AnalyticsService.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

namespace platform::ads {
namespace {

// Settings and screen state shared by callers and jobs on the SDK thread; hold mu for every
// access. The weak pointers keep no ad alive: once the game drops an ad, clicks and closes no
// longer find it. The initial values are repeated in MobileAds::Reset, so change both together.
struct State {
    std::mutex mu;
    std::map<std::string, std::vector<LoadOutcome>> schedules;
    std::map<std::string, int> loads;
    AdValue paid{1500, "USD", 3};
    bool showFails = false;
    MobileAds::AdapterStatusMap adapters{{"ExtrasMediationAdapter", 1}, {"FlagMediationAdapter", 1}};
    // What is on screen: the full-screen ad shown, the latest banner and native loader.
    std::weak_ptr<FullScreenAd> showing;
    std::weak_ptr<BannerView> banner;
    // Set when a click opens the banner's page, so that a later close knows there is a page to
    // close.
    bool bannerOpened = false;
    std::weak_ptr<AdLoader> nativeLoader;
    // Consent module.
    ConsentStatus consentAnswer = ConsentStatus::NotRequired;
    // What callers see now. consentAnswer is the configured outcome, which reaches this field
    // through an update or the form.
    ConsentStatus consentStatus = ConsentStatus::Unknown;
    bool canRequestAds = true;
    // The current answer of CanRequestAds. It stays false until an update or form without error
    // copies canRequestAds into it, whatever that setting says.
    bool canRequestNow = false;
    std::optional<AdError> updateError, formError;
    std::vector<std::vector<std::pair<std::string, std::string>>> extrasHanded;
    std::vector<std::pair<bool, std::string>> flagsHanded;
};

// Returns the state without locking; the caller takes mu.
State& S() { return SdkService<State>::Get().state; }
SdkThread& Thread() { return SdkService<State>::Get().thread; }

// fields must be a JSON object, because a string key is written into it; calls with no details
// pass an empty object rather than an array.
void RecordCall(const std::string& call, nlohmann::json fields) {
    fields["call"] = call;
    AnalyticsService::Record("ads_sdk", std::move(fields));
}

// Used where a banner or native load ends with neither an ad nor an error, since their events have
// no way to report an empty result.
AdError NoFillError() { return AdError{3, "ads.stand-in", "No fill.", "{ \"adapter_responses\": [] }"}; }

}  // namespace

// Leaves out responseInfo; a no-fill error ends in "Message: No fill."
std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app_open";
        case AdFormat::Native: return "native";
    }
    // Reached only by a value outside the enum; the result is thus never null and can go straight
    // into a JSON record.
    return "unknown";
}

LoadOutcome LoadOutcome::Failed(int code, std::string message) {
    LoadOutcome o;
    o.kind = Kind::Fail;
    o.error = AdError{code, "ads.stand-in", std::move(message),
                      "{ \"response_id\": \"stand-in\", \"adapter_responses\": [] }"};
    return o;
}

// ---------- MobileAds ----------
void MobileAds::Post(std::function<void()> job) { Thread().Post(std::move(job)); }
void MobileAds::WaitIdle() { Thread().WaitIdle(); }

void MobileAds::Initialize(std::function<void(AdapterStatusMap)> onComplete) {
    RecordCall("initialize", nlohmann::json::object());
    Post([onComplete = std::move(onComplete)] {
        AdapterStatusMap states;
        {
            // The states are read when the job runs, so a SetAdapterStates made before then still
            // counts. They are copied so that the callback runs without the lock and may call the
            // setters itself.
            std::lock_guard<std::mutex> lock(S().mu);
            states = S().adapters;
        }
        if (onComplete) onComplete(std::move(states));
    });
}

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) {
    RecordCall("open_ad_inspector", nlohmann::json::object());
    Post([onClosed = std::move(onClosed)] {
        if (onClosed) onClosed(std::nullopt);
    });
}

// Replaces what is left of the unit's earlier schedule instead of adding to it; the load count is
// kept. An empty list makes the next loads succeed.
void MobileAds::SetLoadSchedule(const std::string& adUnitId, std::vector<LoadOutcome> outcomes) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().schedules[adUnitId] = std::move(outcomes);
}

void MobileAds::SetPaidValue(AdValue v) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().paid = std::move(v);
}

// A failed show does not use the flag up: shows keep failing until it is set to false or Reset
// runs.
void MobileAds::SetShowFails(bool fails) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().showFails = fails;
}

void MobileAds::SetAdapterStates(AdapterStatusMap states) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().adapters = std::move(states);
}

void MobileAds::Reset() {
    // Lets posted jobs finish first, so that none of them changes the state after it is cleared.
    // This must come before the lock, since those jobs take the same mutex and waiting with it
    // held would deadlock.
    WaitIdle();
    std::lock_guard<std::mutex> lock(S().mu);
    auto& s = S();
    s.schedules.clear();
    s.loads.clear();
    s.paid = AdValue{1500, "USD", 3};
    s.showFails = false;
    s.adapters = {{"ExtrasMediationAdapter", 1}, {"FlagMediationAdapter", 1}};
    s.showing.reset();
    s.banner.reset();
    s.bannerOpened = false;
    s.nativeLoader.reset();
    s.consentAnswer = ConsentStatus::NotRequired;
    s.consentStatus = ConsentStatus::Unknown;
    s.canRequestAds = true;
    s.canRequestNow = false;
    s.updateError.reset();
    s.formError.reset();
    s.extrasHanded.clear();
    s.flagsHanded.clear();
}

int MobileAds::LoadCount(const std::string& adUnitId) {
    std::lock_guard<std::mutex> lock(S().mu);
    // Looks up with find, as operator[] would add an entry for a unit that was never loaded.
    auto it = S().loads.find(adUnitId);
    return it == S().loads.end() ? 0 : it->second;
}

// Counts the load and takes the first outcome off the unit's schedule. With a schedule of one
// failure and one success, the first load fails, the second succeeds and leaves the list empty,
// and later ones succeed by default.
LoadOutcome MobileAds::NextOutcome(const std::string& adUnitId) {
    std::lock_guard<std::mutex> lock(S().mu);
    ++S().loads[adUnitId];
    auto it = S().schedules.find(adUnitId);
    if (it == S().schedules.end() || it->second.empty()) return LoadOutcome::Loaded();
    // Copied before the erase, which destroys the element that front() refers to.
    LoadOutcome o = it->second.front();
    it->second.erase(it->second.begin());
    return o;
}

AdValue MobileAds::PaidValue() {
    std::lock_guard<std::mutex> lock(S().mu);
    return S().paid;
}

bool MobileAds::ShowFails() {
    std::lock_guard<std::mutex> lock(S().mu);
    return S().showFails;
}

void MobileAds::Record(const std::string& call, const std::string& adUnitId, AdFormat format) {
    RecordCall(call, {{"ad_unit", adUnitId}, {"format", AdFormatName(format)}});
}

// Picks one target: the full-screen ad if there is one, else a visible and loaded banner, else the
// latest native loader. The shared pointers captured by the job keep the target alive until its
// events are raised.
void MobileAds::UserClicks() {
    std::shared_ptr<FullScreenAd> ad;
    std::shared_ptr<BannerView> banner;
    std::shared_ptr<AdLoader> loader;
    {
        std::lock_guard<std::mutex> lock(S().mu);
        ad = S().showing.lock();
        if (!ad) banner = S().banner.lock();
        // visible() and loaded() take the banner's own mutex while the State mutex is held. Code
        // that holds an ad's mutex must therefore not lock the State mutex, or the two orders
        // could deadlock.
        if (banner && (!banner->visible() || !banner->loaded())) banner.reset();
        if (banner) S().bannerOpened = true;
        if (!ad && !banner) loader = S().nativeLoader.lock();
    }
    Post([ad, banner, loader] {
        if (ad) {
            ad->OnAdClicked.Raise();
        } else if (banner) {
            // A banner click opens the advertiser's page over the game.
            banner->OnAdClicked.Raise();
            banner->OnAdFullScreenContentOpened.Raise();
        } else if (loader) {
            loader->OnNativeAdClicked.Raise();
        }
    });
}

// Closes what is on top. A full-screen ad goes first and leaves bannerOpened as it is, so a second
// close can still reach a banner page opened earlier. With nothing open, no event is raised.
void MobileAds::UserCloses() {
    std::shared_ptr<FullScreenAd> ad;
    std::shared_ptr<BannerView> banner;
    {
        std::lock_guard<std::mutex> lock(S().mu);
        ad = S().showing.lock();
        // Forgets the ad at once, so a second close does not raise its closed event or pay its
        // reward again.
        S().showing.reset();
        if (!ad && S().bannerOpened) banner = S().banner.lock();
        if (!ad) S().bannerOpened = false;
    }
    Post([ad, banner] {
        if (ad) {
            std::function<void(Reward)> reward;
            {
                // The reward callback is taken out under the ad's lock but called after it is
                // released, since the handler may call CanShowAd or Destroy, which lock the same
                // mutex.
                std::lock_guard<std::mutex> lock(ad->mu_);
                reward = std::move(ad->onReward_);
            }
            // The reward comes before the closed event, so a closed handler can already rely on
            // it. Other formats drop a reward callback passed to Show.
            if (reward && ad->format() == AdFormat::Rewarded) reward(Reward{"coins", 10});
            ad->OnAdFullScreenContentClosed.Raise();
        } else if (banner) {
            banner->OnAdFullScreenContentClosed.Raise();
        }
    });
}

// ---------- full-screen ads ----------
void FullScreenAd::Load(AdFormat format, const std::string& adUnitId, const AdRequest&, LoadCallback cb) {
    MobileAds::Record("load", adUnitId, format);
    MobileAds::Post([format, adUnitId, cb = std::move(cb)] {
        // Runs before the check for a callback, so a load without one is still counted and still
        // uses up a scheduled outcome.
        LoadOutcome o = MobileAds::NextOutcome(adUnitId);
        if (!cb) return;
        switch (o.kind) {
            case LoadOutcome::Kind::Load: cb(std::make_shared<FullScreenAd>(format, adUnitId), std::nullopt); break;
            case LoadOutcome::Kind::Fail: cb(nullptr, o.error); break;
            // Neither an ad nor an error: callers have to check the ad pointer and must not take a
            // missing error for success.
            case LoadOutcome::Kind::Nothing: cb(nullptr, std::nullopt); break;
        }
    });
}

bool FullScreenAd::CanShowAd() const {
    std::lock_guard<std::mutex> lock(mu_);
    return !shown_ && !destroyed_;
}

// Uses up the ad on the first call, even if that show fails: shown_ stays set and CanShowAd
// returns false from then on. A show after Destroy returns without a record or an event.
void FullScreenAd::Show(std::function<void(Reward)> onReward) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (destroyed_) return;
        bool reused = shown_;
        shown_ = true;
        onReward_ = std::move(onReward);
        // A repeated show gets the failure event and leaves the ad on screen, the impression and
        // the revenue alone.
        if (reused) {
            MobileAds::Record("show", adUnitId_, format_);
            auto self = shared_from_this();
            MobileAds::Post([self] {
                self->OnAdFullScreenContentFailed.Raise(AdError{1, "ads.stand-in", "The ad has already been shown.", ""});
            });
            return;
        }
    }
    MobileAds::Record("show", adUnitId_, format_);
    auto self = shared_from_this();
    // Checked before the ad becomes the one on screen, so clicks and closes do not reach an ad
    // that failed to show.
    if (MobileAds::ShowFails()) {
        MobileAds::Post([self] {
            self->OnAdFullScreenContentFailed.Raise(AdError{2, "ads.stand-in", "The ad could not be shown.", ""});
        });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(S().mu);
        S().showing = self;
    }
    // Read at the time of the show, so a later SetPaidValue does not change this ad's revenue.
    // Banners and native ads read the value when they raise the event.
    AdValue value = MobileAds::PaidValue();
    MobileAds::Post([self, value] {
        self->OnAdFullScreenContentOpened.Raise();
        self->OnAdImpressionRecorded.Raise();
        self->OnAdPaid.Raise(value);
    });
}

void FullScreenAd::Destroy() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        // Makes a repeated Destroy harmless and records only the first one. Jobs already posted
        // still run.
        if (destroyed_) return;
        destroyed_ = true;
    }
    MobileAds::Record("destroy", adUnitId_, format_);
}

// ---------- banners ----------
int AdSize::FullWidth() {
    // The screen width in points (density-independent pixels).
    float dpi = engine::Screen::dpi();
    // 160 dpi is one pixel per point: 1080 pixels at 480 dpi give a scale of 3 and a width of 360.
    // If the dpi is unknown (0), pixels count as points, which also avoids dividing by zero.
    float scale = dpi > 0 ? dpi / 160.0f : 1.0f;
    return static_cast<int>(engine::Screen::width() / scale);
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    bool portrait = engine::Screen::height() >= engine::Screen::width();
    // Portrait takes a seventh of the width, kept within 50 to 90: 360 gives 51, 320 gives 45 and
    // is raised to 50, 728 gives 104 and is cut to 90. Landscape takes a twelfth within 32 to 90,
    // so 640 gives 53. A square screen counts as portrait.
    int h = portrait ? std::max(50, std::min(90, width / 7)) : std::max(32, std::min(90, width / 12));
    return AdSize{width, h};
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    // Creating a banner does not yet make it the target of clicks; LoadAd does that.
    RecordCall("create_banner", {{"ad_unit", adUnitId_}, {"width", size.Width}, {"height", size.Height},
                                 {"position", position == AdPosition::Bottom ? "bottom" : "top"}});
}

void BannerView::LoadAd(const AdRequest&) {
    MobileAds::Record("load", adUnitId_, AdFormat::Banner);
    auto self = shared_from_this();
    {
        // The latest banner to load replaces the one before as the target of clicks. bannerOpened
        // is cleared with it, so a page opened from the old banner is not closed on the new one.
        std::lock_guard<std::mutex> lock(S().mu);
        S().banner = self;
        S().bannerOpened = false;
    }
    MobileAds::Post([self] {
        // Checked before NextOutcome, so a banner destroyed while its load was waiting neither
        // counts as a load nor uses up an outcome.
        if (self->destroyed()) return;
        LoadOutcome o = MobileAds::NextOutcome(self->adUnitId_);
        if (o.kind != LoadOutcome::Kind::Load) {
            self->OnBannerAdLoadFailed.Raise(o.kind == LoadOutcome::Kind::Fail ? o.error : NoFillError());
            return;
        }
        {
            // Set before the event, so a handler that asks loaded() gets true. The lock ends
            // before Raise because loaded() takes it too.
            std::lock_guard<std::mutex> lock(self->mu_);
            self->loaded_ = true;
        }
        self->OnBannerAdLoaded.Raise();
        // A banner that is hidden or destroyed by now, perhaps by the loaded handler itself, gets
        // no impression and no revenue from this load.
        if (!self->visible()) return;
        self->OnAdImpressionRecorded.Raise();
        self->OnAdPaid.Raise(MobileAds::PaidValue());
    });
}

void BannerView::Show() {
    std::lock_guard<std::mutex> lock(mu_);
    visible_ = true;
    RecordCall("show_banner", {{"ad_unit", adUnitId_}});
}

void BannerView::Hide() {
    std::lock_guard<std::mutex> lock(mu_);
    visible_ = false;
    RecordCall("hide_banner", {{"ad_unit", adUnitId_}});
}

void BannerView::Destroy() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (destroyed_) return;
        destroyed_ = true;
    }
    MobileAds::Record("destroy", adUnitId_, AdFormat::Banner);
}

bool BannerView::visible() const {
    std::lock_guard<std::mutex> lock(mu_);
    // Destroying hides the banner for good; a later Show sets the flag but this still returns
    // false.
    return visible_ && !destroyed_;
}

bool BannerView::loaded() const {
    std::lock_guard<std::mutex> lock(mu_);
    return loaded_;
}

bool BannerView::destroyed() const {
    std::lock_guard<std::mutex> lock(mu_);
    return destroyed_;
}

// ---------- native ads ----------
NativeAd::NativeAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), headline_("Glyph Gardens"), callToAction_("Install"), advertiser_("Quillmoor Games") {}

std::shared_ptr<engine::Texture2D> NativeAd::GetIconTexture() {
    std::lock_guard<std::mutex> lock(mu_);
    // Created on the first call and then shared, so each call returns the same 64 by 64 texture.
    if (!icon_) icon_ = std::make_shared<engine::Texture2D>(64, 64);
    return icon_;
}

std::shared_ptr<engine::Texture2D> NativeAd::GetAdChoicesLogoTexture() {
    std::lock_guard<std::mutex> lock(mu_);
    if (!adChoices_) adChoices_ = std::make_shared<engine::Texture2D>(16, 16);
    return adChoices_;
}

// Notes the object's name for a part and, for the first icon, starts the impression. Returns false
// and records nothing for a null object or a destroyed ad. Registering a part again adds another
// entry instead of replacing the old one.
bool NativeAd::RegisterPart(const char* part, engine::GameObject* go) {
    if (!go) return false;
    std::function<void()> impression;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (destroyed_) return false;
        registered_.emplace_back(part, go->name());
        // The flag is tested and set under the lock, so an ad counts one impression however often
        // its icon is registered.
        if (std::string(part) == "icon" && !impression_) {
            impression_ = true;
            impression = onImpression_;
        }
    }
    RecordCall("native_register", {{"ad_unit", adUnitId_}, {"part", part}, {"object", go->name()}});
    // Empty unless this call started the impression, or if the ad was not made by an AdLoader,
    // which is what sets onImpression_.
    if (impression) MobileAds::Post(std::move(impression));
    return true;
}

bool NativeAd::RegisterIconImageGameObject(engine::GameObject* go) { return RegisterPart("icon", go); }
bool NativeAd::RegisterAdChoicesLogoGameObject(engine::GameObject* go) { return RegisterPart("ad_choices", go); }
bool NativeAd::RegisterHeadlineTextGameObject(engine::GameObject* go) { return RegisterPart("headline", go); }
bool NativeAd::RegisterCallToActionGameObject(engine::GameObject* go) { return RegisterPart("call_to_action", go); }
bool NativeAd::RegisterAdvertiserTextGameObject(engine::GameObject* go) { return RegisterPart("advertiser", go); }

std::vector<std::pair<std::string, std::string>> NativeAd::Registered() const {
    std::lock_guard<std::mutex> lock(mu_);
    return registered_;
}

void NativeAd::Destroy() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (destroyed_) return;
        destroyed_ = true;
    }
    MobileAds::Record("destroy", adUnitId_, AdFormat::Native);
}

AdLoader::AdLoader(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

// The latest loader to load becomes the target of native clicks, before its ad has arrived.
void AdLoader::LoadAd(const AdRequest&) {
    MobileAds::Record("load", adUnitId_, AdFormat::Native);
    auto self = shared_from_this();
    {
        std::lock_guard<std::mutex> lock(S().mu);
        S().nativeLoader = self;
    }
    MobileAds::Post([self] {
        LoadOutcome o = MobileAds::NextOutcome(self->adUnitId_);
        // Replaces the outcome already taken, so such a load still counts and uses up a schedule
        // entry. Call ForNativeAd before LoadAd, as the flag is read when the job runs.
        if (!self->native_) o = LoadOutcome::Failed(0, "The ad loader was asked for no ad format.");
        if (o.kind != LoadOutcome::Kind::Load) {
            self->OnAdFailedToLoad.Raise(o.kind == LoadOutcome::Kind::Fail ? o.error : NoFillError());
            return;
        }
        auto ad = std::make_shared<NativeAd>(self->adUnitId_);
        // Weak on purpose: the ad stores this closure, so a strong pointer to the ad would be a
        // cycle that never frees it, and one to the loader would tie the loader's life to the
        // ad's. Each event is skipped if its owner is gone.
        std::weak_ptr<AdLoader> weakLoader = self;
        std::weak_ptr<NativeAd> weakAd = ad;
        ad->onImpression_ = [weakLoader, weakAd] {
            auto loader = weakLoader.lock();
            auto native = weakAd.lock();
            if (loader) loader->OnNativeAdImpression.Raise();
            if (native) native->OnPaidEvent.Raise(MobileAds::PaidValue());
        };
        // Raised after onImpression_ is set, since a handler may register the icon right away and
        // would otherwise lose the impression.
        self->OnNativeAdLoaded.Raise(ad);
    });
}

// ---------- consent ----------
const char* ConsentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

// Changes only the configured answers. CanRequestAds and GetConsentStatus keep their values until
// the next Update or form job applies the new ones.
void ConsentInformation::SetOutcome(ConsentStatus status, bool canRequestAds, std::optional<AdError> updateError,
                                    std::optional<AdError> formError) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().consentAnswer = status;
    S().canRequestAds = canRequestAds;
    S().updateError = std::move(updateError);
    S().formError = std::move(formError);
}

void ConsentInformation::Update(const ConsentRequestParameters& params, std::function<void(std::optional<AdError>)> onUpdated) {
    RecordCall("consent_update", {{"tag_for_under_age_of_consent", params.TagForUnderAgeOfConsent}});
    MobileAds::Post([onUpdated = std::move(onUpdated)] {
        std::optional<AdError> err;
        {
            std::lock_guard<std::mutex> lock(S().mu);
            err = S().updateError;
            // On an error the former status and permission stay as they were.
            if (!err) {
                // The update learns whether a form is needed; "obtained" comes from the form.
                S().consentStatus = S().consentAnswer == ConsentStatus::Obtained ? ConsentStatus::Required : S().consentAnswer;
                // While a form is still required no ads may be requested. With an answer of
                // Obtained and canRequestAds true, the update leaves Required and false, and the
                // form then turns them into Obtained and true.
                S().canRequestNow = S().consentStatus != ConsentStatus::Required && S().canRequestAds;
            }
        }
        if (onUpdated) onUpdated(err);
    });
}

bool ConsentInformation::CanRequestAds() {
    std::lock_guard<std::mutex> lock(S().mu);
    return S().canRequestNow;
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    std::lock_guard<std::mutex> lock(S().mu);
    return S().consentStatus;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<AdError>)> onDismissed) {
    RecordCall("consent_form", nlohmann::json::object());
    MobileAds::Post([onDismissed = std::move(onDismissed)] {
        std::optional<AdError> err;
        {
            std::lock_guard<std::mutex> lock(S().mu);
            err = S().formError;
            if (!err) {
                // Any status other than Required means there is no form to answer, so the status
                // stays and just the permission below is refreshed.
                if (S().consentStatus == ConsentStatus::Required) S().consentStatus = S().consentAnswer;
                S().canRequestNow = S().canRequestAds;
            }
        }
        if (onDismissed) onDismissed(err);
    });
}

void ExtrasConsentAdapter::SetConsentExtras(const std::vector<std::pair<std::string, std::string>>& extras) {
    // An array of two-element arrays, so the order of the extras and repeated keys survive; an
    // object would keep one value per key.
    nlohmann::json obj = nlohmann::json::array();
    for (auto& [k, v] : extras) obj.push_back({k, v});
    RecordCall("mediation_consent_extras", {{"adapter", "ExtrasMediationAdapter"}, {"extras", obj}});
    std::lock_guard<std::mutex> lock(S().mu);
    S().extrasHanded.push_back(extras);
}

std::vector<std::vector<std::pair<std::string, std::string>>> ExtrasConsentAdapter::Handed() {
    // Returns a copy made under the lock, so the caller can read it while more extras are handed
    // over.
    std::lock_guard<std::mutex> lock(S().mu);
    return S().extrasHanded;
}

void FlagConsentAdapter::UpdateConsentStatus(bool consent, const std::string& version) {
    RecordCall("mediation_consent_flag", {{"adapter", "FlagMediationAdapter"}, {"consent", consent}, {"version", version}});
    std::lock_guard<std::mutex> lock(S().mu);
    S().flagsHanded.emplace_back(consent, version);
}

std::vector<std::pair<bool, std::string>> FlagConsentAdapter::Handed() {
    std::lock_guard<std::mutex> lock(S().mu);
    return S().flagsHanded;
}

}  // namespace platform::ads

namespace platform {

// The lookup is exact and case-sensitive: "FR" gives "France", while "fr" and codes not in the
// table come back unchanged. The table is built once, on the first call.
std::string RegionDisplayName(const std::string& code) {
    static const std::map<std::string, std::string> names = {
        {"AT", "Austria"}, {"BE", "Belgium"}, {"BG", "Bulgaria"}, {"HR", "Croatia"}, {"CY", "Cyprus"},
        {"CZ", "Czechia"}, {"DK", "Denmark"}, {"EE", "Estonia"}, {"FI", "Finland"}, {"FR", "France"},
        {"DE", "Germany"}, {"GR", "Greece"}, {"HU", "Hungary"}, {"IE", "Ireland"}, {"IT", "Italy"},
        {"LV", "Latvia"}, {"LT", "Lithuania"}, {"LU", "Luxembourg"}, {"MT", "Malta"}, {"NL", "Netherlands"},
        {"PL", "Poland"}, {"PT", "Portugal"}, {"RO", "Romania"}, {"SK", "Slovakia"}, {"SI", "Slovenia"},
        {"ES", "Spain"}, {"SE", "Sweden"}, {"NO", "Norway"}, {"IS", "Iceland"}, {"LI", "Liechtenstein"},
        {"GB", "United Kingdom"}, {"CH", "Switzerland"}, {"US", "United States"}, {"CA", "Canada"},
        {"JP", "Japan"}, {"CN", "China"}, {"BR", "Brazil"}, {"IN", "India"}, {"AU", "Australia"},
    };
    auto it = names.find(code);
    return it == names.end() ? code : it->second;
}

}  // namespace platform
