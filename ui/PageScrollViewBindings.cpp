/*
 * Exposes PageScrollView to Lua and connects its page callback to a script table. Injection stores
 * a wrapper around the table's function in pageChanged, which the view calls after a page change;
 * the remaining entries pass straight through to the view's methods and fields.
 */
#include "binding/LuaEnv.h"
#include "engine/Serialization.h"
#include "ui/PageScrollView.h"
#include "ui/UiModule.h"

static void BindPageScrollViewClass() {
    using engine::GameObject;
    using engine::Handle;
    lua::Class<PageScrollView>("PageScrollView")
        .Base<engine::MonoBehaviour>()
        // The owner table and its "OnPageChanged" (looked up once, here), called with the table
        // and the new page index.
        .Method("Injection", [](PageScrollView& v, const lua::Table& self) {
            auto fn = self.Get<lua::Function>("OnPageChanged");
            // A table without a usable function clears the callback, so a later Injection can also
            // detach the earlier owner.
            if (!self.valid() || !fn.valid()) {
                v.pageChanged = nullptr;
                return;
            }
            lua::Delegate<void(lua::Table, float)> call{fn};
            // The lambda captures the table and the delegate by value, so it does not depend on
            // Injection's locals once that call has returned. Replacing OnPageChanged in the table
            // afterwards has no effect until Injection runs again.
            v.pageChanged = [self, call](float page) { call(self, page); };
        })
        .Method("JumpToPage", &PageScrollView::JumpToPage)
        .Method("JumpToNextPage", &PageScrollView::JumpToNextPage)
        .Method("getCurrentPage", &PageScrollView::getCurrentPage)
        .Method("getTotalPage", &PageScrollView::getTotalPage)
        .Method("OnBeginDrag", &PageScrollView::OnBeginDrag)
        .Method("OnEndDrag", &PageScrollView::OnEndDrag)
        .Property("listItem", [](PageScrollView& v) { return v.listItem.get(); },
                  [](PageScrollView& v, GameObject* o) { v.listItem = Handle<GameObject>(o); })
        .Field("nowindex", &PageScrollView::nowindex)
        .Field("moveTime", &PageScrollView::moveTime)
        .Field("PageIndicator", &PageScrollView::PageIndicator)
        .Property("pageIndicatorNode", [](PageScrollView& v) { return v.pageIndicatorNode.get(); },
                  [](PageScrollView& v, GameObject* o) { v.pageIndicatorNode = Handle<GameObject>(o); })
        .Field("sensitivity", &PageScrollView::sensitivity);
}

void BindPageScrollViewClasses() {
    BindPageScrollViewClass();
}
