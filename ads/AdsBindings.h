#pragma once
// Script bindings of the ads folder, one function per bound class (or family), all called from the
// folder's one registration block (AdsBindings.cpp). No Lua headers here.
void BindAdCallbackClasses();
void BindBaseADClasses();
void BindGoogleMobileAdsMonoClass();
void BindFireBaseMonoClass();
void BindEventAnalyzeClass();
