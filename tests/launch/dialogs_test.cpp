// The launch dialogs, the built-in launch texts and the splash scene loader.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "tests/support/Testing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "launch/BasicLanguageUtils.h"
#include "launch/LaunchDialog.h"
#include "launch/SceneLoader.h"

using engine::GameObject;

namespace {

// A dialog object with every part, or without the ones named in missing.
struct DialogObject {
    // Pointers to parts named in missing stay null, so a test must not use them unchecked.
    GameObject* root = nullptr;
    engine::Text* title = nullptr;
    engine::Text* notice = nullptr;
    GameObject* buttonGo[3] = {};
    engine::Button* button[3] = {};
    engine::Text* caption[3] = {};

    explicit DialogObject(const std::string& missing = "") {
        root = GameObject::Create("Dialog");
        auto child = [](GameObject* parent, const char* name) { return GameObject::Create(name, parent->transform()); };
        GameObject* bg = child(child(root, "BgRoot"), "BgParent");
        if (missing.find("title") == std::string::npos) title = child(bg, "WinTitle")->AddComponent<engine::Text>();
        GameObject* content = child(root, "ContentRoot");
        notice = child(content, "NoticeInfo")->AddComponent<engine::Text>();
        const char* names[3] = {"ButtonOne", "ButtonTwo", "ButtonThree"};
        for (int i = 0; i < 3; ++i) {
            // Slot 2 is left out entirely, object, button and caption, while slots 0 and 1 are
            // still built.
            if (i == 2 && missing.find("three") != std::string::npos) continue;
            buttonGo[i] = child(content, names[i]);
            GameObject* b = child(buttonGo[i], "Button");
            button[i] = b->AddComponent<engine::Button>();
            caption[i] = child(b, "text")->AddComponent<engine::Text>();
        }
    }
    // False for a slot that was not built. It reads the slot's own flag, so a hidden root does not
    // change the answer.
    bool Active(int i) const { return buttonGo[i] && buttonGo[i]->activeSelf(); }
    // Fires the click event directly, without pointer input or a frame step. The slot must have
    // been built.
    void Click(int i) const { button[i]->onClick().Invoke(); }
};

class DialogTest : public ::testing::Test {
protected:
    // LastClickIndex is static and would carry over from the previous test. Zero is the value the
    // tests take as "no dialog waiting"; showing a dialog sets it to -1.
    void SetUp() override {
        UIMessageBox::LastClickIndex = 0;
        UINoticeTip::LastClickIndex = 0;
    }
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
};

}  // namespace

// Drives one box through four dialogs in a row, so each round also checks that the one before left
// no buttons, captions or listeners that disturb it.
TEST_F(DialogTest, OneTwoAndThreeButtonsUseTheirButtonsCaptionsAndIndices) {
    DialogObject d;
    UIMessageBox* box = UIMessageBox::Instance();
    box->set_UIGameObject(d.root);
    EXPECT_FALSE(d.root->activeSelf());  // adopted hidden

    // The button object pressed and the index stored differ: a single button sits in slot 1 and
    // stores 0, and a pair sits in slots 0 and 2, so pressing slot 2 stores 1.
    struct Case {
        int buttons;
        std::vector<int> active;  // button objects shown
        int click;                // button pressed
        int index;                // index stored
    };
    for (const Case& c : {Case{1, {1}, 1, 0}, Case{2, {0, 2}, 2, 1}, Case{3, {0, 1, 2}, 1, 1}, Case{3, {0, 1, 2}, 2, 2}}) {
        SCOPED_TRACE(c.buttons);
        std::vector<int> called;
        // Builds a callback that records its own number. i is captured by value because the
        // callback outlives the call to cb; called is shared by reference.
        auto cb = [&called](int i) { return [&called, i] { called.push_back(i); }; };
        if (c.buttons == 1) box->ShowOneButtonTip("T", "C", "ok", cb(0));
        if (c.buttons == 2) box->ShowTwoButtonTip("T", "C", "yes", "no", cb(0), cb(1));
        if (c.buttons == 3) box->ShowThreeButtonTip("T", "C", "a", "b", "c", cb(0), cb(1), cb(2));
        EXPECT_TRUE(d.root->activeSelf());
        EXPECT_TRUE(box->IsShowing());
        EXPECT_EQ(UIMessageBox::LastClickIndex, -1);
        EXPECT_FALSE(box->isDone());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.Active(i), std::find(c.active.begin(), c.active.end(), i) != c.active.end()) << i;
        EXPECT_EQ(d.title->text(), "T");
        EXPECT_EQ(d.notice->text(), "C");
        if (c.buttons == 1) { EXPECT_EQ(d.caption[1]->text(), "ok"); }
        // The first caption belongs in slot 0 and the second in slot 2, so joining them checks
        // both places at once.
        if (c.buttons == 2) { EXPECT_EQ(d.caption[0]->text() + d.caption[2]->text(), "yesno"); }
        d.Click(c.click);
        // Comparing the whole list shows that the right callback ran, ran once, and that no other
        // one ran.
        EXPECT_EQ(called, std::vector<int>{c.index});
        EXPECT_EQ(UIMessageBox::LastClickIndex, c.index);
        EXPECT_FALSE(box->IsShowing());
        EXPECT_FALSE(d.root->activeSelf());
        EXPECT_FALSE(d.Active(0) || d.Active(1) || d.Active(2));
        // The listeners must be gone after a click, or the next round would also run this round's
        // callbacks.
        for (auto* b : d.button) EXPECT_EQ(b->onClick().GetRuntimeListenerCount(), 0);
    }
}

// Pins the order of a click: the callback runs first, then the index is stored and the dialog
// hidden. That is why the one-button dialog opened inside the callback does not survive it.
TEST_F(DialogTest, DuringTheCallbackTheDialogStillWaitsAndADialogShownThereIsHiddenAfterIt) {
    DialogObject d;
    UIMessageBox* box = UIMessageBox::Instance();
    box->set_UIGameObject(d.root);
    // Starts at 0 so that reading -1 later proves the callback ran and saw the dialog still
    // waiting.
    int seenIndex = 0;
    bool seenShowing = false;
    box->ShowTwoButtonTip("T", "C", "a", "b", nullptr, [&] {
        seenIndex = UIMessageBox::LastClickIndex;
        seenShowing = box->IsShowing();
        box->ShowOneButtonTip("again", "x", "ok", nullptr);
    });
    d.Click(2);
    EXPECT_EQ(seenIndex, -1);
    EXPECT_TRUE(seenShowing);
    // The outer click stores its index 1 after the nested dialog has set the value to -1, so the
    // outer answer is what remains.
    EXPECT_EQ(UIMessageBox::LastClickIndex, 1);
    EXPECT_FALSE(box->IsShowing());
    EXPECT_FALSE(d.root->activeSelf());
}

// Hiding affects only what is seen: the box still counts as showing and a routine waiting on it
// goes on waiting until a button is clicked. The box and the tip keep separate indices, so
// answering one leaves the other at -1.
TEST_F(DialogTest, HideTipKeepsTheDialogUnansweredAndTheWaitGoingTheServicesAreIndependent) {
    DialogObject a, b;
    UIMessageBox* box = UIMessageBox::Instance();
    UINoticeTip* tip = UINoticeTip::Instance();
    EXPECT_NE(static_cast<void*>(box), static_cast<void*>(tip));
    box->set_UIGameObject(a.root);
    tip->set_UIGameObject(b.root);
    EXPECT_TRUE(box->isDone());  // nothing shown yet: LastClickIndex is 0

    box->ShowOneButtonTip("T", "C", "ok", nullptr);
    tip->ShowOneButtonTip("T", "C", "ok", nullptr);
    box->HideTip();
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_TRUE(box->IsShowing());
    bool waited = false;
    auto* host = GameObject::Create("Host")->AddComponent<UIMessageBox>();  // a second component stays alive
    // The pointers are passed as parameters, not captured. A coroutine copies its parameters into
    // its frame, whereas captures would live in the temporary lambda, which is gone before the
    // routine finishes.
    host->StartCoroutine([](UIMessageBox* box, bool* waited) -> engine::Routine {
        engine::Routine w = box->WaitForResponse();
        co_await std::move(w);
        *waited = true;
    }(box, &waited));
    eng.Frames(3);
    EXPECT_FALSE(waited);
    // The click works although the root is hidden, because the event is invoked directly.
    a.Click(1);
    EXPECT_EQ(UIMessageBox::LastClickIndex, 0);
    EXPECT_EQ(UINoticeTip::LastClickIndex, -1);  // still waiting
    // The waiting routine notices the answer when frames are stepped, not inside the click, so one
    // frame is needed here.
    eng.Frames(1);
    EXPECT_TRUE(waited);
    // Adding a second UIMessageBox component as the routine's host must not replace the instance.
    EXPECT_EQ(UIMessageBox::Instance(), box);
}

TEST_F(DialogTest, WithoutADialogObjectShowingLogsAndChangesNothing) {
    UIMessageBox* box = UIMessageBox::Instance();
    box->ShowOneButtonTip("T", "C", "ok", nullptr);
    EXPECT_EQ(log.count("You should set UIGameObject first!"), 1);
    EXPECT_FALSE(box->IsShowing());
    EXPECT_EQ(UIMessageBox::LastClickIndex, 0);
    // Not done although the index is 0. In the test above the same index counts as done, with the
    // difference that a dialog object had been adopted.
    EXPECT_FALSE(box->isDone());
    // Both calls have to be harmless while no dialog object is set.
    box->HideTip();
    box->set_UIGameObject(nullptr);
}

TEST_F(DialogTest, ADialogObjectMissingPartsSkipsThemAndAdoptingAnotherShowsIt) {
    // The words are searched for within the string, so this one leaves out both the title and the
    // third button.
    DialogObject partial("title three"), other;
    UIMessageBox* box = UIMessageBox::Instance();
    box->set_UIGameObject(partial.root);
    box->ShowThreeButtonTip("T", "C", "a", "b", "c", nullptr, nullptr, nullptr);
    EXPECT_TRUE(box->IsShowing());
    EXPECT_EQ(partial.notice->text(), "C");
    // The remaining two buttons are still shown; the absent third does not stop the call.
    EXPECT_TRUE(partial.Active(0) && partial.Active(1));
    // A showing service shows a newly adopted object, with no buttons.
    box->set_UIGameObject(other.root);
    EXPECT_TRUE(other.root->activeSelf());
    EXPECT_FALSE(other.Active(0) || other.Active(1) || other.Active(2));
    box->Dispose();
    eng.Frames(1);
    EXPECT_EQ(box->UIGameObject(), nullptr);
}

// Checks which table each system language selects, what unknown ids return, and that a refused
// load leaves the count alone.
TEST(BasicLanguageUtils, TextsByIdInTheSystemLanguageWithEnglishAsTheFallback) {
    engine::testing::ScopedEngine eng;
    struct Case {
        const char* language;
        const char* retry;
    };
    // Chinese and ChineseSimplified select the Chinese table; ChineseTraditional and Japanese fall
    // back to English like other languages without a table. The escapes are the UTF-8 bytes of the
    // expected text.
    for (const Case& c : {Case{"Chinese", "\xe9\x87\x8d\xe8\xaf\x95"}, Case{"ChineseSimplified", "\xe9\x87\x8d\xe8\xaf\x95"},
                          Case{"ChineseTraditional", "Retry"}, Case{"Japanese", "Retry"}, Case{"English", "Retry"}}) {
        engine::Application::SetSystemLanguage(c.language);
        BasicLanguageUtils* t = BasicLanguageUtils::Instance();
        t->ReloadLangaugeFromFile();
        // Reloading must replace the table: if the second call added to the first, the ids would
        // repeat and the count of 19 would not hold.
        t->ReloadLangaugeFromFile();
        EXPECT_EQ(t->count(), 19u) << c.language;
        EXPECT_EQ(t->GetStringFromID(8), c.retry) << c.language;
    }
    BasicLanguageUtils* t = BasicLanguageUtils::Instance();
    // The ids run from 1 to 19, so 20 and 0 lie just outside either end. An unknown id yields a
    // text naming it, not an empty string.
    EXPECT_EQ(t->GetStringFromID(20), "Err: 20");
    EXPECT_EQ(t->GetStringFromID(0), "Err: 0");
    EXPECT_EQ(t->GetStringFromID(10), "Download complete\xef\xbc\x8cplease confirm installation?");  // full-width comma
    // The placeholder comes back unfilled; putting the amount in is left to the caller.
    EXPECT_EQ(t->GetStringFromID(15), "This update will cost {0}!");
    EXPECT_FALSE(t->LoadLangaugeFromFile("Klingon"));
    // Loading a table twice repeats its ids: refused, and the table stays as it was.
    EXPECT_FALSE(t->LoadLangaugeFromFile("English"));
    EXPECT_EQ(t->count(), 19u);
    engine::Application::SetSystemLanguage("Chinese");
    t->ReloadLangaugeFromFile();
    EXPECT_EQ(t->GetStringFromID(19), "\xe6\x9c\x89\xe6\x96\x87\xe4\xbb\xb6\xe6\x95\x88\xe9\xaa\x8c\xe5\xa4\xb1\xe8\xb4\xa5"
                                      ",\xe8\xaf\xb7\xe9\x87\x8d\xe6\x96\xb0\xe4\xb8\x8b\xe8\xbd\xbd");
    engine::Application::SetSystemLanguage("English");
}

// Every text of both tables, as the dialogs show them.
TEST(BasicLanguageUtils, BothTablesHoldTheirNineteenTexts) {
    engine::testing::ScopedEngine eng;
    struct Text {
        int id;
        const char* english;
        const char* chinese;
    };
    const Text texts[] = {
        {1, "Checking resource update...!", "正在检测资源更新...！"},
        {2, "Game Download", "游戏下载"},
        {3, "Game updated, need to download new verison!", "需要下载 新的游戏版本！"},
        {4, "Confirm", "确定"},
        {5, "Preparing resources...", "正在准备资源..."},
        {6, "Network error", "网络错误"},
        {7, "Check update failed, please make sure network is connected!", "检测更新失败，请确认网络已经连接！"},
        {8, "Retry", "重试"},
        {9, "Download complete", "下载完毕"},
        {10, "Download complete，please confirm installation?", "游戏下载完毕，确认安装？"},
        {11, "Install", "安装"},
        {12, "Download failed", "下载失败"},
        {13, "Game download failed!", "游戏下载失败！"},
        {14, "Update notification", "更新提示"},
        {15, "This update will cost {0}!", "本次更新需要消耗{0}流量！"},
        {16, "Updating resources...", "正在更新资源..."},
        {17, "Game update failed, please make sure network is connected!", "游戏更新失败，请确认网络已经连接！"},
        {18, "Verification failed", "效验失败"},
        {19, "File verification failed, please redownload files", "有文件效验失败,请重新下载"},
    };
    BasicLanguageUtils* t = BasicLanguageUtils::Instance();
    for (const char* language : {"English", "Chinese"}) {
        engine::Application::SetSystemLanguage(language);
        t->ReloadLangaugeFromFile();
        ASSERT_EQ(t->count(), 19u);
        // The expected text is chosen by comparing std::string values, since comparing two const
        // char pointers would compare addresses.
        for (const Text& x : texts)
            EXPECT_EQ(t->GetStringFromID(x.id), std::string(language) == "English" ? x.english : x.chinese)
                << language << " " << x.id;
    }
    engine::Application::SetSystemLanguage("English");
}

namespace {

constexpr const char* kSplash = R"({"name": "Splash", "objects": [
  {"name": "Bar", "components": [{"type": "Image"}]},
  {"name": "Loader", "components": [{"type": "SceneLoader", "fields": {
     "delayLoading": 0.1, "sceneToLoad": "Level", "progressImage": {"ref": "", "component": "Image"}}},
     {"type": "Image"}]}]})";
constexpr const char* kLevel = R"({"name": "Level", "objects": [{"name": "Ground"}]})";

}  // namespace

TEST(SceneLoader, FillFollowsTheLoadThenTheLoaderMovesIntoTheLoadedScene) {
    engine::testing::ScopedEngine eng;
    engine::SceneManager::RegisterScene("Splash", kSplash);
    engine::SceneManager::RegisterScene("Level", kLevel);
    // Spreads the load over several frames so that the loop below can sample it on the way.
    engine::SceneManager::SetAsyncLoadFrames(4);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Splash"));
    auto* loader = engine::FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    engine::Image* bar = loader->progressImage.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->fillAmount(), 1.0f);  // untouched during the delay
    std::vector<float> fills, progress;
    // Ends once the loader's object belongs to Level, or after 30 frames if that never happens.
    // asyncLoad is null until the delay is over, so samples start with the load itself.
    for (int f = 0; f < 30 && loader->gameObject()->scene().name() != "Level"; ++f) {
        eng.Frames(1);
        if (auto op = loader->asyncLoad()) {
            fills.push_back(bar->fillAmount());
            progress.push_back(op->progress());
        }
    }
    ASSERT_FALSE(fills.empty());
    // The bar was full before the delay, so a first sample of 0 shows that the loader resets it
    // when loading begins.
    EXPECT_EQ(fills.front(), 0.0f);
    // The bar may lag behind the load but must not run ahead of it.
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_LE(fills[i], progress[i]);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(loader->gameObject()->scene().name(), "Level");
    // The loader has moved into the new scene, so the test removes it explicitly and steps a frame
    // before looking for it again.
    loader->destroySelf();
    eng.Frames(1);
    EXPECT_EQ(engine::FindObjectOfType<SceneLoader>(), nullptr);
}

TEST(SceneLoader, AnUnknownSceneIsAnErrorAndTheRoutineEnds) {
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    auto* go = GameObject::Create("Loader");
    // The object stays inactive while the component is added and configured, so the scene name is
    // in place before activation.
    go->SetActive(false);
    auto* loader = go->AddComponent<SceneLoader>();
    loader->sceneToLoad = "NoSuchScene";
    go->SetActive(true);
    eng.Frames(3);
    // Exactly one error over three frames shows that the load is not tried again.
    EXPECT_EQ(log.count(engine::LogType::Error, "SceneLoader: no scene named \"NoSuchScene\""), 1);
    EXPECT_EQ(loader->asyncLoad(), nullptr);
}
