#include "binding/LuaEnv.h"
#include "ui/AutoAdsorbScrollView.h"
#include "ui/UiModule.h"

static void BindAutoAdsorbScrollViewClass() {
    lua::Class<AutoAdsorbScrollView>("AutoAdsorbScrollView")
        .Base<engine::MonoBehaviour>()
        .Field("curPage", &AutoAdsorbScrollView::curPage)
        .Field("moveSpeed", &AutoAdsorbScrollView::moveSpeed)
        .Field("sliderMultPage", &AutoAdsorbScrollView::sliderMultPage)
        .Field("sliderOnePageDis", &AutoAdsorbScrollView::sliderOnePageDis)
        .Field("sliderMultPageDis", &AutoAdsorbScrollView::sliderMultPageDis)
        .Property("totalPage", &AutoAdsorbScrollView::totalPage)
        .Method("SetPageCount", &AutoAdsorbScrollView::SetPageCount)
        .Method("changePage", &AutoAdsorbScrollView::changePage)
        .Method("changePageByBtn", &AutoAdsorbScrollView::changePageByBtn)
        .Method("OnBeginDrag", &AutoAdsorbScrollView::OnBeginDrag)
        .Method("OnEndDrag", &AutoAdsorbScrollView::OnEndDrag);
}

void BindAutoAdsorbScrollViewClasses() {
    BindAutoAdsorbScrollViewClass();
}
