#include "ui/UiModule.h"

#include "engine/Serialization.h"
#include "ui/AutoAdsorbScrollView.h"
#include "ui/AutoUpdateTransRectHeight.h"
#include "ui/BlurIterator.h"
#include "ui/CircleGuidanceController.h"
#include "ui/Dragable.h"
#include "ui/EdgeCheker.h"
#include "ui/EditorParticalSystemTools.h"
#include "ui/EventPermeate.h"
#include "ui/Fps.h"
#include "ui/GraphicRaycasterCustom.h"
#include "ui/GroundRandom.h"
#include "ui/Guide.h"
#include "ui/GuideMask.h"
#include "ui/GuideStateGroup.h"
#include "ui/GuideTargetMark.h"
#include "ui/MyScrollEventHelper.h"
#include "ui/PageScrollView.h"
#include "ui/ParticleColorState.h"
#include "ui/PerformanceSettings.h"
#include "ui/PlayBtnSFX.h"
#include "ui/PlayBtnScale.h"
#include "ui/ReLoadMethodUseTool.h"
#include "ui/RectGuidanceController.h"
#include "ui/Rotation.h"
#include "ui/ScreenFit.h"
#include "ui/ScrollRectFixed.h"
#include "ui/SetParticleColor.h"
#include "ui/SetTexture.h"
#include "ui/SimpleBlur.h"
#include "ui/SimpleBlurTex.h"
#include "ui/SpriteBehaviour.h"
#include "ui/StateGroup.h"
#include "ui/TMP_EventHandle.h"
#include "ui/Tab.h"
#include "ui/TrailClear.h"
#include "ui/UIRichText.h"

void RegisterUi() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<AutoAdsorbScrollView>();
    engine::ComponentRegistry::Register<AutoUpdateTransRectHeight>();
    engine::ComponentRegistry::Register<BlurIterator>();
    engine::ComponentRegistry::Register<CircleGuidanceController>();
    engine::ComponentRegistry::Register<Dragable>();
    engine::ComponentRegistry::Register<EdgeCheker>();
    engine::ComponentRegistry::Register<EditorParticalSystemTools>();
    engine::ComponentRegistry::Register<Guidence::EventPermeate>();
    engine::ComponentRegistry::Register<Fps>();
    engine::ComponentRegistry::Register<GraphicRaycasterCustom>();
    engine::ComponentRegistry::Register<GroundRandom>();
    engine::ComponentRegistry::Register<Guide>();
    engine::ComponentRegistry::Register<GuideMask>();
    engine::ComponentRegistry::Register<GuideStateGroup>();
    engine::ComponentRegistry::Register<Guidence::GuideTargetMark>();
    engine::ComponentRegistry::Register<MyScrollEventHelper>();
    engine::ComponentRegistry::Register<PageScrollView>();
    engine::ComponentRegistry::Register<ParticleColorState>();
    engine::ComponentRegistry::Register<PerformanceSettings>();
    engine::ComponentRegistry::Register<PlayBtnScale>();
    engine::ComponentRegistry::Register<PlayBtnSFX>();
    engine::ComponentRegistry::Register<RectGuidanceController>();
    engine::ComponentRegistry::Register<ReLoadMethodUseTool>();
    engine::ComponentRegistry::Register<Rotation>();
    engine::ComponentRegistry::Register<ScreenFit>();
    engine::ComponentRegistry::Register<ScrollRectFixed>();
    engine::ComponentRegistry::Register<SetParticleColor>();
    engine::ComponentRegistry::Register<SetTexture>();
    engine::ComponentRegistry::Register<SimpleBlur>();
    engine::ComponentRegistry::Register<SimpleBlurTex>();
    engine::ComponentRegistry::Register<SpriteBehaviour>();
    engine::ComponentRegistry::Register<StateGroup>();
    engine::ComponentRegistry::Register<Tab>();
    engine::ComponentRegistry::Register<TMP_EventHandle>();
    engine::ComponentRegistry::Register<TrailClear>();
    engine::ComponentRegistry::Register<UIRichText>();
}
