#pragma once
// Stand-in for the mobile ads SDK: banner, interstitial, rewarded, app-open and native ads, the SDK
// start-up, the ad inspector, the consent module and two mediation adapters that take the consent
// outcome. Loads succeed or fail on a schedule that tests (or a person) set per ad unit id; every
// result and ad event is raised on the SDK's own thread, as the SDK does. Everything the game asks
// for is appended as a JSON line to the analytics record file ("analytics.jsonl").
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SdkThread.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace platform::ads {

// An ad request; the game sends it empty.
struct AdRequest {};

// A load, show or consent failure as the SDK reports it.
struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    std::string responseInfo;  // readable description of the ad network responses

    int GetCode() const { return code; }
    const std::string& GetDomain() const { return domain; }
    const std::string& GetMessage() const { return message; }
    const std::string& GetResponseInfo() const { return responseInfo; }
    std::string ToString() const;
};

// Revenue of one impression.
struct AdValue {
    int64_t Value = 0;  // micro-units of the currency
    std::string CurrencyCode;
    int Precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen, Native };
const char* AdFormatName(AdFormat f);

// What one load of an ad unit does.
struct LoadOutcome {
    enum class Kind { Load, Fail, Nothing };  // Nothing: a result with neither an ad nor an error
    Kind kind = Kind::Load;
    AdError error;

    static LoadOutcome Loaded() { return {}; }
    static LoadOutcome Failed(int code, std::string message);
    static LoadOutcome Empty() { return {Kind::Nothing, {}}; }
};

// The SDK as a whole: start-up, inspector, test controls and the SDK thread.
class MobileAds {
public:
    // Adapter name -> start-up state (0 not ready, 1 ready), in the SDK's order.
    using AdapterStatusMap = std::vector<std::pair<std::string, int>>;

    static void Initialize(std::function<void(AdapterStatusMap)> onComplete);
    static void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed);

    // Outcomes of the next loads of an ad unit, in order; once used up, loads succeed.
    static void SetLoadSchedule(const std::string& adUnitId, std::vector<LoadOutcome> outcomes);
    // Revenue reported for every impression (default 1500 micros USD, precise).
    static void SetPaidValue(AdValue v);
    // Whether the next shows of full-screen ads fail (with the SDK's "ad was reused" style error).
    static void SetShowFails(bool fails);
    static void SetAdapterStates(AdapterStatusMap states);
    // The player's actions on the full-screen ad on screen (or the displayed banner / native ad).
    static void UserClicks();
    static void UserCloses();

    // Runs a job on the SDK thread; the stand-in's ad objects use it for every result and event.
    static void Post(std::function<void()> job);
    // Blocks until the SDK thread has raised everything asked of it so far (tests).
    static void WaitIdle();
    // Clears schedules, settings and the screen (tests).
    static void Reset();
    // Number of loads asked for an ad unit so far.
    static int LoadCount(const std::string& adUnitId);

    // Internal: the next outcome for a unit (counts the load).
    static LoadOutcome NextOutcome(const std::string& adUnitId);
    static AdValue PaidValue();
    static bool ShowFails();
    static void Record(const std::string& call, const std::string& adUnitId, AdFormat format);
};

// Interstitial, rewarded and app-open ads: loaded by a static Load, shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
    // Loads on the SDK thread; the callback gets the ad, or none and an error (or neither).
    static void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadCallback cb);

    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<AdError> OnAdFullScreenContentFailed;
    SdkEvent<AdValue> OnAdPaid;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // Loaded, not shown yet and not destroyed.
    bool CanShowAd() const;
    // Shows the ad: opened, impression and paid follow on the SDK thread, the reward (rewarded ads)
    // when the player closes it; or the show-failure event.
    void Show(std::function<void(Reward)> onReward = {});
    void Destroy();

    FullScreenAd(AdFormat f, std::string unit) : format_(f), adUnitId_(std::move(unit)) {}

private:
    friend class MobileAds;
    AdFormat format_;
    std::string adUnitId_;
    mutable std::mutex mu_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::function<void(Reward)> onReward_;
};

enum class AdPosition { Top = 0, Bottom = 1 };
struct AdSize {
    int Width = 320;
    int Height = 50;
    // The anchored adaptive size for a screen orientation at a width in points.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    static int FullWidth();
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<AdError> OnBannerAdLoadFailed;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<AdValue> OnAdPaid;
    SdkEvent<> OnAdClicked;

    // Loads and displays the banner: loaded, impression and paid, or the load failure.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool visible() const;
    bool destroyed() const;
    bool loaded() const;
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    friend class MobileAds;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    mutable std::mutex mu_;
    bool visible_ = true;
    bool destroyed_ = false;
    bool loaded_ = false;
};

class NativeAd {
public:
    SdkEvent<AdValue> OnPaidEvent;

    // Made on the main thread on first use.
    std::shared_ptr<engine::Texture2D> GetIconTexture();
    std::shared_ptr<engine::Texture2D> GetAdChoicesLogoTexture();
    std::string GetHeadlineText() const { return headline_; }
    std::string GetCallToActionText() const { return callToAction_; }
    std::string GetAdvertiserText() const { return advertiser_; }
    // Registering the icon counts the impression (impression and paid follow on the SDK thread).
    bool RegisterIconImageGameObject(engine::GameObject* go);
    bool RegisterAdChoicesLogoGameObject(engine::GameObject* go);
    bool RegisterHeadlineTextGameObject(engine::GameObject* go);
    bool RegisterCallToActionGameObject(engine::GameObject* go);
    bool RegisterAdvertiserTextGameObject(engine::GameObject* go);
    void Destroy();

    explicit NativeAd(std::string adUnitId);
    const std::string& adUnitId() const { return adUnitId_; }
    // Names of the objects registered so far, by part ("icon", "headline", ...), in order.
    std::vector<std::pair<std::string, std::string>> Registered() const;

private:
    friend class AdLoader;
    bool RegisterPart(const char* part, engine::GameObject* go);
    std::string adUnitId_;
    std::string headline_, callToAction_, advertiser_;
    std::shared_ptr<engine::Texture2D> icon_, adChoices_;
    mutable std::mutex mu_;
    std::vector<std::pair<std::string, std::string>> registered_;
    bool destroyed_ = false;
    bool impression_ = false;
    std::function<void()> onImpression_;
};

// Loads native ads for an ad unit.
class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    explicit AdLoader(std::string adUnitId);
    AdLoader& ForNativeAd() { native_ = true; return *this; }

    SdkEvent<std::shared_ptr<NativeAd>> OnNativeAdLoaded;
    SdkEvent<AdError> OnAdFailedToLoad;
    SdkEvent<> OnNativeAdImpression;
    SdkEvent<> OnNativeAdClicked;
    SdkEvent<> OnNativeAdOpening;
    SdkEvent<> OnNativeAdClosed;

    void LoadAd(const AdRequest& request);
    const std::string& adUnitId() const { return adUnitId_; }

private:
    friend class MobileAds;
    std::string adUnitId_;
    bool native_ = false;
};

// ---------- consent ----------
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus s);

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

class ConsentInformation {
public:
    static void Update(const ConsentRequestParameters& params, std::function<void(std::optional<AdError>)> onUpdated);
    static bool CanRequestAds();
    static ConsentStatus GetConsentStatus();

    // What the module answers (tests): status after the form, whether ads may be requested, and
    // errors of the update and the form.
    static void SetOutcome(ConsentStatus status, bool canRequestAds, std::optional<AdError> updateError = std::nullopt,
                           std::optional<AdError> formError = std::nullopt);
};

class ConsentForm {
public:
    // Shows the form when the status is "required" and records the player's choice.
    static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<AdError>)> onDismissed);
};

// Mediation adapter taking text consent extras.
class ExtrasConsentAdapter {
public:
    static void SetConsentExtras(const std::vector<std::pair<std::string, std::string>>& extras);
    static std::vector<std::vector<std::pair<std::string, std::string>>> Handed();
};

// Mediation adapter taking a consent flag and the consent text version.
class FlagConsentAdapter {
public:
    static void UpdateConsentStatus(bool consent, const std::string& version);
    static std::vector<std::pair<bool, std::string>> Handed();
};

}  // namespace platform::ads

namespace platform {
// Readable name of a two-letter region code ("France"); the code itself when unknown.
std::string RegionDisplayName(const std::string& code);
}  // namespace platform
