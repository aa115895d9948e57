/*
 * Takes an ad unit from request through load, show and close to the next request. requestAD sets
 * IsRequest and calls the format's requestAdByType, which creates the SDK object and connects its
 * events through Relay. Relay moves each event to the main thread, where it runs the unit's
 * callback list. The constructor puts the matching mOn method into each list, and those methods
 * change the flags, so replacing a list also drops its state change. A failed load goes on to
 * autoReLoad, while a close or a failed show calls requestAD directly.
 */
#include "ads/BaseAD.h"

#include <limits>

#include "ads/AdTasks.h"
#include "ads/EventAnalyze.h"
#include "ads/FireBaseMono.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

using platform::ads::AdError;
using platform::ads::AdRequest;
using platform::ads::AdValue;

namespace {
constexpr float kReloadDelaySeconds = 2.0f;
}

// ---------- hand-over to the main thread ----------
template <class... A, class F>
std::function<void(A...)> BaseAD::Relay(F fn) const {
    // Only weak references travel through the SDK thread: the unit is never kept alive, or
    // released, there.
    auto shared = std::make_shared<F>(std::move(fn));
    // This reference is empty when no shared_ptr owns the unit; the anchor is then the second way
    // to find it.
    std::weak_ptr<const BaseAD> self = weak_from_this();
    std::weak_ptr<Anchor> anchor = anchor_;
    return [self, anchor, shared](A... args) {
        // SDK thread: post a copy of the arguments; the unit is looked up on the main thread.
        engine::Engine::PostToMainThread([self, anchor, shared, args...]() mutable {
            // The lock keeps an owned unit alive until the function returns, even if a script
            // drops its last reference meanwhile. If neither the lock nor the anchor yields a
            // unit, the event is dropped.
            std::shared_ptr<const BaseAD> keep = self.lock();
            BaseAD* unit = keep ? const_cast<BaseAD*>(keep.get()) : nullptr;
            if (!unit)
                if (auto a = anchor.lock()) unit = a->unit;
            if (unit) (*shared)(*unit, args...);
        });
    };
}

template <class Ev, class... A>
void BaseAD::Subscribe(Ev& event, const AdCallback<A...>& list) const {
    // The list is copied at this moment. A function added to OnAdClicked afterwards is not called
    // for this SDK object, only for the next one that is subscribed.
    AdCallback<A...> snapshot = list;
    event.Set(Relay<A...>([snapshot](BaseAD&, A... args) { snapshot.Invoke(args...); }));
}

// ---------- BaseAD ----------
BaseAD::BaseAD(std::string name, std::string unitId)
    : adUnitId(std::move(unitId)), adName(std::move(name)), anchor_(std::make_shared<Anchor>(Anchor{this})) {
    // The default handlers hold the anchor weakly instead of capturing this, because scripts can
    // copy a list and keep it longer than the unit. Such a copy then finds no unit and does
    // nothing.
    std::weak_ptr<Anchor> a = anchor_;
    auto call = [a](auto member) {
        return [a, member](auto&&... args) {
            if (auto p = a.lock(); p && p->unit) (p->unit->*member)(args...);
        };
    };
    OnAdLoaded = AdPlainCallback(call(&BaseAD::mOnAdLoaded));
    OnAdFailLoaded = AdErrorCallback(call(&BaseAD::mOnAdFailLoaded));
    OnAdPaid = AdValueCallback(call(&BaseAD::mOnAdPaid));
    OnAdImpressionRecorded = AdPlainCallback(call(&BaseAD::mOnAdImpressionRecorded));
    OnAdClicked = AdPlainCallback(call(&BaseAD::mOnAdClicked));
    OnAdFullScreenContentOpened = AdPlainCallback(call(&BaseAD::mOnAdFullScreenContentOpened));
    OnAdFullScreenContentClosed = AdPlainCallback(call(&BaseAD::mOnAdFullScreenContentClosed));
    OnAdFullScreenContentFailed = AdErrorCallback(call(&BaseAD::mOnAdFullScreenContentFailed));
}

// A handler that is just running may have locked the anchor, which then outlives the unit, so the
// pointer has to be cleared and not merely released.
BaseAD::~BaseAD() { anchor_->unit = nullptr; }

AdError BaseAD::NoResultError() {
    return AdError{kNoResultCode, "host", "the ads SDK finished the load without an ad and without an error",
                   "no response information"};
}

// A counter that the scripts may set to any value stops at the largest one instead of overflowing.
static void CountUp(int& counter) {
    if (counter < std::numeric_limits<int>::max()) ++counter;
}

void BaseAD::requestAD() {
    // IsRequest stays set until mOnAdLoaded, mOnAdFailLoaded or mOnAdFullScreenContentFailed
    // clears it, or a script does. Until then each further call only logs.
    if (IsRequest) {
        engine::Debug::Log("requesting_" + adName);
        return;
    }
    if (IsReady) {
        engine::Debug::Log("AD_ready_" + adName);
        return;
    }
    IsRequest = true;
    // currentLoadCount counts the requests since the last successful load and limits autoReLoad;
    // totalLoadCount keeps running.
    CountUp(currentLoadCount);
    CountUp(totalLoadCount);
    engine::Debug::Log("ad_request_adName = " + adName + ", adUnitId = " + adUnitId);
    AdRequest request;
    EventAnalyze::LogAdTryLoad("ad_try_load_" + adName, adUnitId);
    requestAdByType(request);
}

void BaseAD::playAD() {
    if (IsShowing) {
        engine::Debug::Log("AD_is_showing_adName = " + adName);
        return;
    }
    // Only a show that playAdByType accepts is counted. IsShowing is not set here but in
    // mOnAdFullScreenContentOpened. Banner and Native inherit the base version, which returns
    // true, so for them each call that gets here counts.
    if (playAdByType()) CountUp(totalShowTimes);
}

// The new id is used from the next request on. Analytics events read adUnitId when they are sent,
// so they carry the new id at once, even for an ad requested under the old one.
void BaseAD::ChangedUnitId(const std::string& unitId) { adUnitId = unitId; }

void BaseAD::requestAdByType(const AdRequest&) { engine::Debug::Log("requestAdByType"); }

bool BaseAD::playAdByType() {
    engine::Debug::Log("PlayAdByType");
    return true;
}

void BaseAD::mOnAdLoaded() {
    IsRequest = false;
    IsReady = true;
    engine::Debug::Log("load_" + adName + "_sucess");
    // Starting again from zero gives the next run of failures its full number of automatic
    // reloads.
    currentLoadCount = 0;
    EventAnalyze::LogAdLoaded("ad_loaded_" + adName, adUnitId);
}

void BaseAD::mOnAdFailLoaded(const std::optional<AdError>& error) {
    const AdError e = error ? *error : NoResultError();
    IsRequest = false;
    IsReady = false;
    engine::Debug::Log("load_" + adName + "_failed error = " + e.GetMessage());
    engine::Debug::Log(e.GetResponseInfo());
    // Both flags must be cleared before this call, since autoReLoad returns at once while either
    // is set.
    autoReLoad();
    EventAnalyze::LogAdFailLoad("ad_fail_load_" + adName, adUnitId, e.GetCode());
}

void BaseAD::mOnAdImpressionRecorded() {}

void BaseAD::mOnAdFullScreenContentOpened() {
    // The ad on screen is used up. Were IsReady left set, the requestAD on closing would take it
    // for a loaded ad and request nothing.
    IsReady = false;
    IsShowing = true;
    EventAnalyze::LogAdShow("ad_show_" + adName, adUnitId);
}

void BaseAD::mOnAdFullScreenContentClosed() {
    IsShowing = false;
    requestAD();
    EventAnalyze::LogAdClose("ad_close_" + adName, adUnitId);
}

void BaseAD::mOnAdPaid(const AdValue& adValue) {
    // The SDK value counts millionths of the currency unit: 1250000 becomes 1.25.
    double value = static_cast<double>(adValue.Value) * 1e-6;
    // Copies: a script function run by the events below may change the unit.
    const std::string unit = adUnitId, name = adName, currency = adValue.CurrencyCode;
    EventAnalyze::LogAdPaid("ad_paid_" + name, unit, value, currency);
    // The payment is reported once under the unit's own name and once under this common name.
    // LogAdPaid also records a purchase for this exact name only, so the three events of one
    // payment make one purchase.
    EventAnalyze::LogAdPaid("ad_paid", unit, value, currency);
    // The third event carries the value scaled by a configured factor: 1.25 with a factor of 0.5
    // is sent as 0.625.
    double factor = FireBaseMono::Instance()->GetConfigDouble("AdPaidFactor");
    EventAnalyze::LogAdPaid("ad_paid_hide", unit, value * factor, currency);
    engine::Debug::Log("ad_paid_" + name);
}

void BaseAD::mOnAdClicked() { EventAnalyze::LogAdClick("ad_click_" + adName, adUnitId); }

// With all three flags cleared, requestAD starts a new load at once. This way has no delay and
// does not look at autoReload or maxAutoReloadCount.
void BaseAD::mOnAdFullScreenContentFailed(const std::optional<AdError>&) {
    IsShowing = false;
    IsRequest = false;
    IsReady = false;
    requestAD();
}

void BaseAD::autoReLoad() {
    // The count already includes the request that has just failed. With the limit of 5, failures 1
    // to 5 each lead to a reload and the sixth, with a count of 6, stops the chain. Only a
    // successful load or a script sets the count back.
    if (currentLoadCount > maxAutoReloadCount || !autoReload || IsRequest || IsReady) return;
    std::weak_ptr<BaseAD> self = weak_from_this();
    std::weak_ptr<Anchor> anchor = anchor_;
    // The wait does not keep the unit alive. requestAD checks the flags again when the time is up,
    // so a load that was started in between is not doubled.
    ads_tasks::Delay(kReloadDelaySeconds, [self, anchor] {
        std::shared_ptr<BaseAD> keep = self.lock();
        BaseAD* unit = keep.get();
        if (!unit)
            if (auto a = anchor.lock()) unit = a->unit;
        if (unit) unit->requestAD();
    });
}

// ---------- Banner ----------
Banner::Banner(std::string name, std::string unitId) : BaseAD(std::move(name), std::move(unitId)) {}

Banner::~Banner() {
    // Scripts can hold the same view through the bannerView field, so letting go of this reference
    // alone might not end the ad.
    if (bannerView) bannerView->Destroy();
}

void Banner::requestAdByType(const AdRequest& request) {
    using namespace platform::ads;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    // The size is worked out anew for each request, so a banner requested after the screen has
    // turned gets the size for the new orientation.
    AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth());
    bannerView = std::make_shared<BannerView>(adUnitId, size, AdPosition::Bottom);
    Subscribe(bannerView->OnBannerAdLoaded, OnAdLoaded);
    // The SDK event passes a plain AdError while the list takes an optional one, so Subscribe does
    // not fit and the same snapshot is made by hand.
    AdErrorCallback failed = OnAdFailLoaded;
    bannerView->OnBannerAdLoadFailed.Set(Relay<AdError>([failed](BaseAD&, AdError e) { failed.Invoke(e); }));
    Subscribe(bannerView->OnAdFullScreenContentOpened, OnAdFullScreenContentOpened);
    Subscribe(bannerView->OnAdFullScreenContentClosed, OnAdFullScreenContentClosed);
    Subscribe(bannerView->OnAdImpressionRecorded, OnAdImpressionRecorded);
    Subscribe(bannerView->OnAdPaid, OnAdPaid);
    Subscribe(bannerView->OnAdClicked, OnAdClicked);
    // The load starts after all handlers are set, so that no result can arrive before there is a
    // handler for it.
    bannerView->LoadAd(request);
}

void Banner::showBanner() {
    if (bannerView) bannerView->Show();
}

void Banner::hideBanner() {
    if (bannerView) bannerView->Hide();
}

// ---------- full-screen formats ----------
void FullScreenUnit::LoadFullScreen(platform::ads::AdFormat format, std::shared_ptr<platform::ads::FullScreenAd>& slot,
                                    const AdRequest& request) {
    using platform::ads::FullScreenAd;
    // The old ad goes before the new load starts. Until a result arrives the slot is empty, and
    // playAdByType returns false.
    if (slot) {
        slot->Destroy();
        slot.reset();
    }
    auto onResult = [](BaseAD& u, std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        // Relay passes back the unit it was called on, and this handler is made only in
        // FullScreenUnit, so the cast holds.
        auto& unit = static_cast<FullScreenUnit&>(u);
        // An error outweighs an ad: an ad that comes with an error is destroyed and the load
        // counts as failed.
        if (!ad || error) {
            if (ad) ad->Destroy();
            // Load results go to the field as it is now.
            unit.OnAdFailLoaded.Invoke(error ? error : std::optional<AdError>(NoResultError()));
            return;
        }
        // The slot is asked for again through the unit rather than captured by reference. If two
        // loads overlap, the later result replaces the earlier ad and destroys it.
        auto& held = unit.Slot();
        if (held && held != ad) held->Destroy();
        held = ad;
        // The lists are copied when the ad arrives and before OnAdLoaded runs. What a script
        // changes in these fields from within OnAdLoaded applies to the next ad.
        unit.Subscribe(ad->OnAdFullScreenContentOpened, unit.OnAdFullScreenContentOpened);
        unit.Subscribe(ad->OnAdFullScreenContentClosed, unit.OnAdFullScreenContentClosed);
        unit.Subscribe(ad->OnAdImpressionRecorded, unit.OnAdImpressionRecorded);
        unit.Subscribe(ad->OnAdClicked, unit.OnAdClicked);
        AdErrorCallback failed = unit.OnAdFullScreenContentFailed;
        ad->OnAdFullScreenContentFailed.Set(unit.Relay<AdError>([failed](BaseAD&, AdError e) { failed.Invoke(e); }));
        unit.Subscribe(ad->OnAdPaid, unit.OnAdPaid);
        unit.OnAdLoaded.Invoke();
    };
    FullScreenAd::Load(format, adUnitId, request,
                       Relay<std::shared_ptr<FullScreenAd>, std::optional<AdError>>(std::move(onResult)));
}

static bool ShowIfPossible(const std::shared_ptr<platform::ads::FullScreenAd>& ad) {
    if (!ad || !ad->CanShowAd()) return false;
    ad->Show();
    return true;
}

Interstitial::Interstitial(std::string name, std::string unitId) : FullScreenUnit(std::move(name), std::move(unitId)) {}
Interstitial::~Interstitial() {
    if (interstitial) interstitial->Destroy();
}
void Interstitial::requestAdByType(const AdRequest& request) {
    LoadFullScreen(platform::ads::AdFormat::Interstitial, interstitial, request);
}
bool Interstitial::playAdByType() { return ShowIfPossible(interstitial); }

OpenApp::OpenApp(std::string name, std::string unitId) : FullScreenUnit(std::move(name), std::move(unitId)) {}
OpenApp::~OpenApp() {
    if (appOpenAd) appOpenAd->Destroy();
}
void OpenApp::requestAdByType(const AdRequest& request) {
    LoadFullScreen(platform::ads::AdFormat::AppOpen, appOpenAd, request);
}
bool OpenApp::playAdByType() {
    // While canShowAppOpenAD is false the loaded ad stays in its slot for a later call, and playAD
    // counts no show.
    if (!appOpenAd || !appOpenAd->CanShowAd() || !canShowAppOpenAD) return false;
    appOpenAd->Show();
    return true;
}

Rewarded::Rewarded(std::string name, std::string unitId) : FullScreenUnit(std::move(name), std::move(unitId)) {
    showNotReadyMsg = true;
}
Rewarded::~Rewarded() {
    if (rewardedAd) rewardedAd->Destroy();
}
void Rewarded::requestAdByType(const AdRequest& request) {
    LoadFullScreen(platform::ads::AdFormat::Rewarded, rewardedAd, request);
}
bool Rewarded::playAdByType() {
    if (!rewardedAd || !rewardedAd->CanShowAd()) return false;
    // The reward goes to the field as it is when the reward arrives, so a function set while the
    // ad is on screen is still called.
    rewardedAd->Show(Relay<platform::ads::Reward>([](BaseAD& u, platform::ads::Reward r) {
        auto& unit = static_cast<Rewarded&>(u);
        if (!unit.OnUserEarnedReward.empty()) unit.OnUserEarnedReward.Invoke(r);
    }));
    return true;
}

// ---------- Native ----------
Native::Native(std::string name, std::string unitId) : BaseAD(std::move(name), std::move(unitId)) {}
Native::~Native() {
    if (nativeAd) nativeAd->Destroy();
}

void Native::requestAdByType(const AdRequest& request) {
    using namespace platform::ads;
    if (nativeAd) {
        nativeAd->Destroy();
        nativeAd.reset();
    }
    // The member keeps the loader alive after this function returns, while its load is still
    // running.
    loader_ = std::make_shared<AdLoader>(adUnitId);
    loader_->ForNativeAd();
    // Every native event goes to the field as it is when the event arrives.
    loader_->OnNativeAdLoaded.Set(Relay<std::shared_ptr<NativeAd>>([](BaseAD& u, std::shared_ptr<NativeAd> ad) {
        auto& unit = static_cast<Native&>(u);
        if (!ad) {
            unit.OnAdFailLoaded.Invoke(NoResultError());
            return;
        }
        if (unit.nativeAd && unit.nativeAd != ad) unit.nativeAd->Destroy();
        unit.nativeAd = ad;
        ad->OnPaidEvent.Set(unit.Relay<AdValue>([](BaseAD& v, AdValue value) { v.OnAdPaid.Invoke(value); }));
        unit.OnAdLoaded.Invoke();
    }));
    loader_->OnAdFailedToLoad.Set(Relay<AdError>([](BaseAD& u, AdError e) { u.OnAdFailLoaded.Invoke(e); }));
    loader_->OnNativeAdImpression.Set(Relay<>([](BaseAD& u) { u.OnAdImpressionRecorded.Invoke(); }));
    loader_->OnNativeAdClicked.Set(Relay<>([](BaseAD& u) { u.OnAdClicked.Invoke(); }));
    loader_->LoadAd(request);
}

void Native::Register(engine::GameObject* templateObject) {
    // IsReady is set by mOnAdLoaded, not by the arrival of nativeAd. A function that calls
    // Register from OnAdLoaded must therefore stand after the default handler in the list.
    if (!templateObject || !nativeAd || !IsReady) return;
    engine::Transform* root = templateObject->transform();
    auto child = [root](std::string_view path) -> engine::GameObject* {
        engine::Transform* t = root->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    engine::GameObject* icon = child("adIcon_img");
    engine::GameObject* adChoice = child("adChoiceIcon_img");
    engine::GameObject* headline = child("adHeadline_text");
    engine::GameObject* button = child("ad_btn");
    engine::GameObject* buttonText = button ? child("ad_btn/ad_btn_text") : nullptr;
    engine::GameObject* advertiser = child("adName_text");
    // A part missing from the template is skipped.
    auto setTexture = [](engine::GameObject* go, std::shared_ptr<engine::Texture2D> tex) {
        if (auto* img = go ? go->GetComponent<engine::RawImage>() : nullptr) img->set_texture(std::move(tex));
    };
    auto setText = [](engine::GameObject* go, const std::string& text) {
        if (auto* t = go ? go->GetComponent<engine::Text>() : nullptr) t->set_text(text);
    };
    // The local reference holds the ad until all parts are registered, whatever happens to the
    // unit's field in the meantime.
    std::shared_ptr<platform::ads::NativeAd> ad = nativeAd;
    setTexture(icon, ad->GetIconTexture());
    setTexture(adChoice, ad->GetAdChoicesLogoTexture());
    setText(headline, ad->GetHeadlineText());
    setText(advertiser, ad->GetAdvertiserText());
    setText(buttonText, ad->GetCallToActionText());
    if (icon) ad->RegisterIconImageGameObject(icon);
    if (adChoice) ad->RegisterAdChoicesLogoGameObject(adChoice);
    if (headline) ad->RegisterHeadlineTextGameObject(headline);
    if (buttonText) ad->RegisterCallToActionGameObject(buttonText);
    if (advertiser) ad->RegisterAdvertiserTextGameObject(advertiser);
}
