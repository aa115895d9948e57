#include "ui/UiModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindBlurIteratorClasses();
void BindCollisionUtilClasses();
void BindDragableClasses();
void BindPerformanceSettingsClasses();
void BindPhysicsRaycastXClasses();
void BindReLoadMethodUseToolClasses();
void BindSetParticleColorClasses();
void BindSpriteBehaviourClasses();
void BindUIRichTextClasses();
void BindUIUtilClasses();

void BindUi() {
    BindBlurIteratorClasses();
    BindCollisionUtilClasses();
    BindDragableClasses();
    BindPerformanceSettingsClasses();
    BindPhysicsRaycastXClasses();
    BindReLoadMethodUseToolClasses();
    BindSetParticleColorClasses();
    BindSpriteBehaviourClasses();
    BindUIRichTextClasses();
    BindUIUtilClasses();
}
