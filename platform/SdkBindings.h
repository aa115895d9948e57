#pragma once
// Script bindings of the SDK stand-ins' records and ad objects (each bound once, by the folder's
// registration block). No Lua headers here.
void BindAdsSdkClasses();
void BindConfigValueClass();
