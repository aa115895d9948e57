#pragma once
// One binding function per bound class of the SDK folder; SdkBindings.cpp calls them all.
namespace sdk_bindings {
void BindChannelTypes();
void BindBaseChannelClass();
void BindGameSDKClass();
void BindGameSDKHelperClass();
void BindCallBridgeClasses();
void BindUpdateMonoClass();
void BindAppReviewClass();
void BindPurchaseClasses();
void BindIAPManagerClass();
void BindPermissionClasses();
void BindWebPageClasses();
}  // namespace sdk_bindings
