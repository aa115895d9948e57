// Script access to the ads SDK stand-in's records and ad objects (CS.Ads.*), which the ad units
// hand to the scripts and keep in their fields.
#include "platform/AdsSdk.h"
#include "engine/Texture.h"
#include "binding/LuaEnv.h"
#include "platform/PlatformModule.h"

void BindAdsSdkClasses() {
    using namespace platform::ads;
    lua::Class<AdRequest>("Ads.AdRequest").Ctor<>();
    lua::Class<AdError>("Ads.AdError")
        .Method("GetCode", &AdError::GetCode)
        .Method("GetDomain", &AdError::GetDomain)
        .Method("GetMessage", &AdError::GetMessage)
        .Method("GetResponseInfo", &AdError::GetResponseInfo)
        .Method("ToString", &AdError::ToString)
        .Meta("__tostring", [](const AdError& e) { return e.ToString(); });
    lua::Class<AdValue>("Ads.AdValue")
        .Ctor<>()
        .Field("Value", &AdValue::Value)
        .Field("CurrencyCode", &AdValue::CurrencyCode)
        .Field("Precision", &AdValue::Precision);
    lua::Class<Reward>("Ads.Reward").Ctor<>().Field("Type", &Reward::Type).Field("Amount", &Reward::Amount);
    lua::Class<BannerView>("Ads.BannerView")
        .Method("Show", &BannerView::Show)
        .Method("Hide", &BannerView::Hide)
        .Method("Destroy", &BannerView::Destroy)
        .Property("adUnitId", &BannerView::adUnitId)
        .Property("visible", &BannerView::visible);
    lua::Class<FullScreenAd>("Ads.FullScreenAd")
        .Method("CanShowAd", &FullScreenAd::CanShowAd)
        .Method("Destroy", &FullScreenAd::Destroy)
        .Property("adUnitId", &FullScreenAd::adUnitId);
    lua::Class<NativeAd>("Ads.NativeAd")
        .Method("GetHeadlineText", &NativeAd::GetHeadlineText)
        .Method("GetCallToActionText", &NativeAd::GetCallToActionText)
        .Method("GetAdvertiserText", &NativeAd::GetAdvertiserText)
        .Method("GetIconTexture", &NativeAd::GetIconTexture)
        .Method("GetAdChoicesLogoTexture", &NativeAd::GetAdChoicesLogoTexture)
        .Method("Destroy", &NativeAd::Destroy);
}
