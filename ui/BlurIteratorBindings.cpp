#include "ui/BlurIterator.h"
#include "binding/LuaEnv.h"
#include "engine/Material.h"
#include "engine/ui/Graphic.h"
#include "ui/UiModule.h"

static void BindBlurIteratorClass() {
    lua::Class<BlurIterator>("BlurIterator")
        .Base<engine::MonoBehaviour>()
        .Method("Blur", &BlurIterator::Blur)
        .Field("m_RawImage", &BlurIterator::m_RawImage)
        .Field("m_Material", &BlurIterator::m_Material)
        .Field("iterations", &BlurIterator::iterations)
        .Field("downSample", &BlurIterator::downSample);
}

void BindBlurIteratorClasses() {
    BindBlurIteratorClass();
}
