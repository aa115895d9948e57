#pragma once
// Immediate-mode on-screen GUI: components implementing IOnGUI get one GUI pass per frame (after
// the late updates); what they draw is recorded for that pass. Headless: nothing is shown.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct GUIStyle {
    int fontSize = 0;  // 0: the default size
    Color textColor = Color::white();
};

struct GUILabel {
    Rect position;  // screen pixels, origin top left
    std::string text;
    int fontSize = 0;
    Color color = Color::white();
};

class IOnGUI {
public:
    virtual ~IOnGUI() = default;
    virtual void OnGUI() = 0;
};

class GUI {
public:
    static void Label(const Rect& position, const std::string& text);
    static void Label(const Rect& position, const std::string& text, const GUIStyle& style);
    // The labels of the last finished GUI pass (or of the one running).
    static std::vector<GUILabel> labels();
    // Runs one GUI pass over the active, started components (the frame loop calls it).
    static void RunPass();
};

namespace detail {
// Starts a new pass: the labels of the previous one are dropped.
void BeginGuiPass();
}  // namespace detail

}  // namespace engine
