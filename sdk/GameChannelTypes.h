#pragma once
// Enumerations and answer codes of the device SDK channel (namespace GameChannel), as the scripts
// see them: every value is a 32-bit number.
#include <cstdint>

namespace GameChannel {

enum class ChannelType : int32_t {
    UNKNOWN = 0, DEV, APPSTORE, GP, YYB, XINYUE, QIHU360, BAIDU, LEITING, UC, DOWNJOY, XIAOMI, WANDOUJIA, ANZHI,
    LENOVO, OPPO, GIONEE, HUAWEI, COOLPAD, VIVO,
    MUZHIWAN = 21, MEIZU, MIGU, GUOPAN, YIWAN, LINYOU, DOUYU, YY, MANGUO, IAPPAY, WOW, YIDONGMM, YAODIAN, DIANHUN,
    YOUXIMAO, IQIYI, SOUGOU, SAMSUNG, LESHI, KUAIFA, SMARTISAN, NUBIA, BILIBILI, CATAPPULT, AMAZON, ONESTORE, FACEBOOK,
};

enum class AccountType : int32_t {
    ACCOUNT_UNKNOWN = 0, ACCOUNT_GUEST, ACCOUNT_GAMECENTER, ACCOUNT_GOOGLEPLAY, ACCOUNT_FB, ACCOUNT_LEITING, ACCOUNT_360,
    ACCOUNT_BAIDU, ACCOUNT_WX, ACCOUNT_UC, ACCOUNT_DOWNJOY, ACCOUNT_XIAOMI, ACCOUNT_WANDOUJIA, ACCOUNT_ANZHI,
    ACCOUNT_LENOVO, ACCOUNT_OPPO, ACCOUNT_GIONEE, ACCOUNT_HUAWEI, ACCOUNT_COOLPAD, ACCOUNT_VIVO, ACCOUNT_4399,
    ACCOUNT_MUZHIWAN, ACCOUNT_MEIZU, ACCOUNT_MIGU, ACCOUNT_GUOPAN, ACCOUNT_YIWAN, ACCOUNT_LINYOU, ACCOUNT_DOUYU,
    ACCOUNT_YY, ACCOUNT_MANGUO, ACCOUNT_IAPPAY, ACCOUNT_WOW, ACCOUNT_YIDONGMM, ACCOUNT_YAODIAN, ACCOUNT_DIANHUN,
    ACCOUNT_YOUXIMAO, ACCOUNT_IQIYI, ACCOUNT_SOUGOU, ACCOUNT_SAMSUNG, ACCOUNT_LESHI, ACCOUNT_KUAIFA,
    ACCOUNT_SMARTISAN, ACCOUNT_NUBIA, ACCOUNT_BILIBILI, ACCOUNT_QQ,
};

enum class TargetType : int32_t { TARGET_DEV = 0, TARGET_GLOBAL, TARGET_CN };

enum class DevicePlatform : int32_t { UNKOWN = 0, IOS, ANDROID, MAC, WINDOWS, MACEDITOR, WINDOWSEDITOR };

enum class SubmitExtraDataType : int32_t { SubmitExtraDataCreateRole = 0, SubmitExtraDataLoginRole, SubmitExtraDataUpdateRole };

// Codes of SDK answers.
struct GameSDKConst {
    static constexpr int kInitSuccess = 0;
    static constexpr int kInitFail = 1;
    static constexpr int kLoginSuccess = 2;
    static constexpr int kLoginAuthSuccess = 3;
    static constexpr int kLoginNetworkError = 4;
    static constexpr int kLoginNoNeed = 5;
    static constexpr int kLoginNeedThridAppInstalled = 6;
    static constexpr int kLoginFail = 7;
    static constexpr int kLoginCancel = 8;
    static constexpr int kLogoutSuccess = 9;
    static constexpr int kLogoutFail = 10;
    static constexpr int kPlatformEnter = 11;
    static constexpr int kPlatformBack = 12;
    static constexpr int kPausePage = 13;
    static constexpr int kExitPage = 14;
    static constexpr int kAntiAddictionQuery = 15;
    static constexpr int kRealNameRegister = 16;
    static constexpr int kAccountSwitchSuccess = 17;
    static constexpr int kAccountSwitchFail = 18;
    static constexpr int kOpenShop = 19;
    static constexpr int kAccountSwitchCancel = 20;
    static constexpr int kGameExitPage = 21;
    static constexpr int kDeviceInfo = 22;
    static constexpr int kUserExtension = 50000;
};

}  // namespace GameChannel
