// Script access to the ad units and their callback fields.
//
// A callback field reads as a list value (CS.Ads.Callback, ...): `unit.OnAdLoaded = unit.OnAdLoaded
// + fn` adds a function, `- fn` removes it, `unit.OnAdLoaded = fn` replaces the list with one
// function and `= nil` empties it; `list:Invoke(...)` (or `list(...)`) calls every function.
#include "ads/BaseAD.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "binding/EnumInOrder.h"
#include "binding/LuaEnv.h"
#include "ads/AdsModule.h"

namespace {

// Gives a script function a C++ signature. A std::function cannot be compared with another, so the
// callers store fn.identity() beside it as the key by which it can be removed.
template <class... A>
std::function<void(A...)> ScriptFn(const lua::Function& fn) {
    return std::function<void(A...)>(lua::Delegate<void(A...)>{fn});
}

template <class... A>
void BindCallback(const char* name) {
    using CB = AdCallback<A...>;
    // Registers one script class for each argument list. The operators work on a copy and leave
    // the left operand alone, so a sum has an effect on a unit only once the script assigns it
    // back to the field.
    lua::Class<CB>(name)
        .template Ctor<>()
        .Method("Invoke", [](const CB& cb, A... args) { cb.Invoke(args...); })
        .Property("Count", [](const CB& cb) { return static_cast<int>(cb.size()); })
        .Meta("__call", [](const CB& cb, A... args) { cb.Invoke(args...); })
        .Meta("__add", [](const CB& cb, lua::Function fn) {
            CB out = cb;
            // A function that is not valid adds nothing, and the result is a plain copy of the
            // left list.
            if (fn.valid()) out.Add(ScriptFn<A...>(fn), fn.identity());
            return out;
        })
        .Meta("__add", [](const CB& cb, const CB& more) {
            // The right list's functions come after those of the left, with duplicates kept, so a
            // function in both is called twice.
            CB out = cb;
            out.Add(more);
            return out;
        })
        .Meta("__sub", [](const CB& cb, lua::Function fn) {
            CB out = cb;
            // Only the last entry with this identity goes: a list holding f, g, f becomes f, g.
            // The result of Remove is not needed, as subtracting a function that is not in the
            // list gives an equal copy.
            out.Remove(fn.identity());
            return out;
        });
}

// A callback field of a unit class U: read as a list, written as a list, a function or nil.
template <class U, class... A>
void CallbackField(lua::Class<U>& cls, const char* name, AdCallback<A...> U::*field) {
    using CB = AdCallback<A...>;
    // Field takes the assignment of a whole list, and the property of the same name adds the
    // setter for a function or nil. Either assignment replaces what was there, including the
    // default mOn handler, unless the new list was built from the old one with `+`.
    cls.Field(name, field);
    cls.Property(name, [field](U& u) -> const CB& { return u.*field; },
                 [field](U& u, lua::Function fn) { u.*field = fn.valid() ? CB(ScriptFn<A...>(fn), fn.identity()) : CB(); });
}

}  // namespace

static void BindAdCallbackClass() {
    BindCallback<>("Ads.Callback");
    BindCallback<std::optional<platform::ads::AdError>>("Ads.ErrorCallback");
    BindCallback<platform::ads::AdValue>("Ads.PaidCallback");
    BindCallback<platform::ads::Reward>("Ads.RewardCallback");
}

static void BindADCallBackEnum() {
    // The names stand in the order of the enumerators, Loaded = 0 up to UnReady = 6. A new
    // enumerator needs its name at the same position here.
    static const char* const names[] = {"Loaded", "FailToLoaded", "Open", "Closed", "Paid", "Earned", "UnReady"};
    lua::EnumInOrder<ADCallBack>("ADCallBack", names);
}

static void BindUnitClasses() {
    using platform::ads::AdRequest;

    // The request argument may be omitted: the units always send an empty request.
    auto requestByType = [](BaseAD& u, std::optional<AdRequest> r) { u.requestAdByType(r.value_or(AdRequest{})); };

    auto base = lua::Class<BaseAD>("BaseAD");
    // Scripts can also create a plain BaseAD. Its requestAdByType only logs, so after requestAD
    // the unit stays in the requesting state until the script calls one of the mOn handlers bound
    // here or clears IsRequest itself.
    base.Ctor<std::string, std::string>()
        .Method("requestAD", &BaseAD::requestAD)
        .Method("playAD", &BaseAD::playAD)
        .Method("ChangedUnitId", &BaseAD::ChangedUnitId)
        .Method("requestAdByType", requestByType, lua::Defaults(lua::none))
        .Method("playAdByType", &BaseAD::playAdByType)
        .Method("mOnAdLoaded", &BaseAD::mOnAdLoaded)
        .Method("mOnAdFailLoaded", &BaseAD::mOnAdFailLoaded)
        .Method("mOnAdImpressionRecorded", &BaseAD::mOnAdImpressionRecorded)
        .Method("mOnAdFullScreenContentOpened", &BaseAD::mOnAdFullScreenContentOpened)
        .Method("mOnAdFullScreenContentClosed", &BaseAD::mOnAdFullScreenContentClosed)
        .Method("mOnAdPaid", &BaseAD::mOnAdPaid)
        .Method("mOnAdClicked", &BaseAD::mOnAdClicked)
        .Method("mOnAdFullScreenContentFailed", &BaseAD::mOnAdFullScreenContentFailed)
        .Method("autoReLoad", &BaseAD::autoReLoad)
        .Field("IsRequest", &BaseAD::IsRequest)
        .Field("IsReady", &BaseAD::IsReady)
        .Field("IsShowing", &BaseAD::IsShowing)
        .Field("adUnitId", &BaseAD::adUnitId)
        .Field("adName", &BaseAD::adName)
        .Field("currentLoadCount", &BaseAD::currentLoadCount)
        .Field("totalLoadCount", &BaseAD::totalLoadCount)
        .Field("totalShowTimes", &BaseAD::totalShowTimes)
        .Field("maxAutoReloadCount", &BaseAD::maxAutoReloadCount)
        .Field("autoReload", &BaseAD::autoReload)
        .Field("showNotReadyMsg", &BaseAD::showNotReadyMsg);
    // These eight lists are the ones the constructor fills with a default handler, so scripts
    // normally extend them with `+` to keep the unit's flags up to date.
    CallbackField(base, "OnAdLoaded", &BaseAD::OnAdLoaded);
    CallbackField(base, "OnAdFailLoaded", &BaseAD::OnAdFailLoaded);
    CallbackField(base, "OnAdPaid", &BaseAD::OnAdPaid);
    CallbackField(base, "OnAdImpressionRecorded", &BaseAD::OnAdImpressionRecorded);
    CallbackField(base, "OnAdClicked", &BaseAD::OnAdClicked);
    CallbackField(base, "OnAdFullScreenContentOpened", &BaseAD::OnAdFullScreenContentOpened);
    CallbackField(base, "OnAdFullScreenContentClosed", &BaseAD::OnAdFullScreenContentClosed);
    CallbackField(base, "OnAdFullScreenContentFailed", &BaseAD::OnAdFullScreenContentFailed);

    // The shared lambda reaches each format's own load because requestAdByType is virtual. Called
    // this way, a load skips the checks, counters and IsRequest of requestAD.
    lua::Class<Banner>("Banner")
        .Base<BaseAD>()
        .Ctor<std::string, std::string>()
        .Method("requestAdByType", requestByType, lua::Defaults(lua::none))
        .Method("showBanner", &Banner::showBanner)
        .Method("hideBanner", &Banner::hideBanner)
        .Field("bannerView", &Banner::bannerView);
    // Calling playAdByType directly shows the ad without the IsShowing check of playAD and without
    // raising totalShowTimes.
    lua::Class<Interstitial>("Interstitial")
        .Base<BaseAD>()
        .Ctor<std::string, std::string>()
        .Method("requestAdByType", requestByType, lua::Defaults(lua::none))
        .Method("playAdByType", &Interstitial::playAdByType)
        .Field("interstitial", &Interstitial::interstitial);
    lua::Class<Native>("Native")
        .Base<BaseAD>()
        .Ctor<std::string, std::string>()
        .Method("requestAdByType", requestByType, lua::Defaults(lua::none))
        .Method("Register", &Native::Register)
        .Field("nativeAd", &Native::nativeAd);
    lua::Class<OpenApp>("OpenApp")
        .Base<BaseAD>()
        .Ctor<std::string, std::string>()
        .Method("requestAdByType", requestByType, lua::Defaults(lua::none))
        .Method("playAdByType", &OpenApp::playAdByType)
        .Field("appOpenAd", &OpenApp::appOpenAd)
        .Field("canShowAppOpenAD", &OpenApp::canShowAppOpenAD);
    // The class object is kept in a variable because CallbackField needs it after the chain of
    // calls.
    auto rewarded = lua::Class<Rewarded>("Rewarded");
    rewarded.Base<BaseAD>()
        .Ctor<std::string, std::string>()
        .Method("requestAdByType", requestByType, lua::Defaults(lua::none))
        .Method("playAdByType", &Rewarded::playAdByType)
        .Field("rewardedAd", &Rewarded::rewardedAd);
    // This list starts empty: the unit has no handler of its own for a reward.
    CallbackField(rewarded, "OnUserEarnedReward", &Rewarded::OnUserEarnedReward);
}

void BindBaseADClasses() {
    // The list classes are registered ahead of the unit classes whose fields have those types.
    BindAdCallbackClass();
    BindADCallBackEnum();
    BindUnitClasses();
}
