#pragma once
// Ad units: one object per ad placement that the scripts create, with the life cycle common to all
// ad formats (request, load, show, close, automatic reload after a failed load, counters, log lines
// and one analytics event per step) and one subclass per format. The ads SDK raises its results and
// events on its own thread; the units hand each of them to the main thread before it changes state,
// logs, sends analytics or calls a script. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdCallback.h"
#include "platform/AdsSdk.h"

namespace engine {
class GameObject;
}

// The kinds of ad callback, for the scripts.
enum class ADCallBack { Loaded = 0, FailToLoaded = 1, Open = 2, Closed = 3, Paid = 4, Earned = 5, UnReady = 6 };

using AdErrorCallback = AdCallback<std::optional<platform::ads::AdError>>;
using AdValueCallback = AdCallback<platform::ads::AdValue>;
using AdRewardCallback = AdCallback<platform::ads::Reward>;
using AdPlainCallback = AdCallback<>;

class BaseAD : public std::enable_shared_from_this<BaseAD> {
public:
    BaseAD(std::string adName, std::string adUnitId);
    virtual ~BaseAD();
    BaseAD(const BaseAD&) = delete;
    BaseAD& operator=(const BaseAD&) = delete;

    AdPlainCallback OnAdLoaded;
    AdErrorCallback OnAdFailLoaded;
    AdValueCallback OnAdPaid;
    AdPlainCallback OnAdImpressionRecorded;
    AdPlainCallback OnAdClicked;
    AdPlainCallback OnAdFullScreenContentOpened;
    AdPlainCallback OnAdFullScreenContentClosed;
    AdErrorCallback OnAdFullScreenContentFailed;

    bool IsRequest = false;
    bool IsReady = false;
    bool IsShowing = false;
    std::string adUnitId;
    std::string adName;
    int currentLoadCount = 0;
    int totalLoadCount = 0;
    int totalShowTimes = 0;
    int maxAutoReloadCount = 5;
    bool autoReload = true;
    bool showNotReadyMsg = false;

    // Starts one load unless one is in flight or an ad is ready.
    void requestAD();
    // Shows the loaded ad unless full-screen content is on screen.
    void playAD();
    void ChangedUnitId(const std::string& unitId);

    virtual void requestAdByType(const platform::ads::AdRequest& request);
    virtual bool playAdByType();

    void mOnAdLoaded();
    // A missing error (a load result with neither ad nor error) reads as kNoResultCode.
    void mOnAdFailLoaded(const std::optional<platform::ads::AdError>& error);
    void mOnAdImpressionRecorded();
    void mOnAdFullScreenContentOpened();
    void mOnAdFullScreenContentClosed();
    void mOnAdPaid(const platform::ads::AdValue& adValue);
    void mOnAdClicked();
    void mOnAdFullScreenContentFailed(const std::optional<platform::ads::AdError>& error);
    // After a failed load: waits 2 s of game time, then requests again (within the limits).
    void autoReLoad();

    // The code and texts of a failed load that the SDK reported without an error.
    static constexpr int kNoResultCode = -1;
    static platform::ads::AdError NoResultError();

protected:
    // A function of the SDK thread that hands one event of this unit over to the main thread.
    template <class... A, class F>
    std::function<void(A...)> Relay(F fn) const;
    // Subscribes an SDK ad object's event with the callback list as it is now.
    template <class Ev, class... A>
    void Subscribe(Ev& event, const AdCallback<A...>& list) const;

    // Shared with the handlers that the lists hold: null once the unit is gone.
    struct Anchor {
        BaseAD* unit;
    };
    std::shared_ptr<Anchor> anchor_;
};

class Banner : public BaseAD {
public:
    Banner(std::string adName, std::string adUnitId);
    ~Banner() override;
    std::shared_ptr<platform::ads::BannerView> bannerView;
    void requestAdByType(const platform::ads::AdRequest& request) override;
    void showBanner();
    void hideBanner();
};

// Interstitial, app-open and rewarded units share the load of a full-screen ad.
class FullScreenUnit : public BaseAD {
public:
    using BaseAD::BaseAD;

protected:
    void LoadFullScreen(platform::ads::AdFormat format, std::shared_ptr<platform::ads::FullScreenAd>& slot,
                        const platform::ads::AdRequest& request);
    virtual std::shared_ptr<platform::ads::FullScreenAd>& Slot() = 0;
};

class Interstitial : public FullScreenUnit {
public:
    Interstitial(std::string adName, std::string adUnitId);
    ~Interstitial() override;
    std::shared_ptr<platform::ads::FullScreenAd> interstitial;
    void requestAdByType(const platform::ads::AdRequest& request) override;
    bool playAdByType() override;

protected:
    std::shared_ptr<platform::ads::FullScreenAd>& Slot() override { return interstitial; }
};

class OpenApp : public FullScreenUnit {
public:
    OpenApp(std::string adName, std::string adUnitId);
    ~OpenApp() override;
    std::shared_ptr<platform::ads::FullScreenAd> appOpenAd;
    bool canShowAppOpenAD = true;
    void requestAdByType(const platform::ads::AdRequest& request) override;
    bool playAdByType() override;

protected:
    std::shared_ptr<platform::ads::FullScreenAd>& Slot() override { return appOpenAd; }
};

class Rewarded : public FullScreenUnit {
public:
    Rewarded(std::string adName, std::string adUnitId);
    ~Rewarded() override;
    std::shared_ptr<platform::ads::FullScreenAd> rewardedAd;
    AdRewardCallback OnUserEarnedReward;
    void requestAdByType(const platform::ads::AdRequest& request) override;
    bool playAdByType() override;

protected:
    std::shared_ptr<platform::ads::FullScreenAd>& Slot() override { return rewardedAd; }
};

class Native : public BaseAD {
public:
    Native(std::string adName, std::string adUnitId);
    ~Native() override;
    std::shared_ptr<platform::ads::NativeAd> nativeAd;
    void requestAdByType(const platform::ads::AdRequest& request) override;
    // Fills the template object's parts with the loaded ad and registers them with the SDK.
    void Register(engine::GameObject* templateObject);

private:
    std::shared_ptr<platform::ads::AdLoader> loader_;
};
