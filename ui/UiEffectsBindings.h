#pragma once
// The binding functions of the quality tier, effects, small helpers and rich text classes, one per
// bound class; UiEffectsBindings.cpp registers them all.
void BindCollisionUtilClass();
void BindPhysicsRaycastXClass();
void BindSpriteBehaviourClass();
void BindUIUtilClass();
void BindDragableClass();
void BindUIRichTextClass();
void BindBlurIteratorClass();
void BindSetParticleColorClass();
void BindReLoadMethodUseToolClass();
void BindPerformanceSettingsClass();
