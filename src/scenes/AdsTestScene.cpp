#include "scenes/AdsTestScene.h"

#include <string>

#include <glm/glm.hpp>

#include "ads/ControlScript.h"
#include "ads/Logger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Advertising.h"
#include "scenes/UiKit.h"

namespace orbel {

namespace {

// The screen is two columns on a 1280 x 720 canvas: the controls on the left, 400 units wide,
// the log on the right. Positions are from the upper left corner.
constexpr glm::vec2 kUpperLeft{0.0f, 1.0f};
constexpr float kMargin = 40.0f;
constexpr float kColumn = 400.0f;
constexpr float kRow = 56.0f;  // [canvas units] height of a control
constexpr int kFontSize = 24;

const glm::vec4 kBackdrop{0.08f, 0.09f, 0.11f, 1.0f};
const glm::vec4 kField{0.9f, 0.9f, 0.88f, 1.0f};
const glm::vec4 kFieldText{0.1f, 0.1f, 0.12f, 1.0f};
const glm::vec4 kLogPanel{0.02f, 0.02f, 0.03f, 1.0f};
const glm::vec4 kLogText{0.6f, 0.9f, 0.6f, 1.0f};
const glm::vec4 kButtonBlue{0.22f, 0.3f, 0.42f, 1.0f};
const ui::ButtonStyle kButton{.colour = kButtonBlue, .fontSize = kFontSize};
/// The half-width scene buttons: their captions carry a scene name.
const ui::ButtonStyle kSmallButton{.colour = kButtonBlue, .fontSize = 20};

/// Keeps the newest lines of the log label on its object, so the lines the advertising layer
/// appends stay inside the panel instead of running off the bottom of the screen.
class LogTail : public eng::Component {
 public:
  /// [lines] how many of the newest lines stay.
  static constexpr int kLines = 26;

 protected:
  void LateUpdate() override {
    eng::Text* text = gameObject().GetComponent<eng::Text>();
    if (text == nullptr)
      return;
    // Each line ends in "\n"; everything up to the (kLines + 1)-th one from the end goes.
    int newlines = 0;
    for (size_t i = text->text.size(); i-- > 0;) {
      if (text->text[i] == '\n' && ++newlines > kLines) {
        text->text.erase(0, i + 1);
        return;
      }
    }
  }
};

/// A caption above a control at `top` (measured down from the canvas's top edge).
void FieldCaption(eng::Scene& scene, eng::GameObject& canvas, const std::string& name, float top,
                  const std::string& text) {
  ui::Label(scene, canvas, name, kUpperLeft, {kMargin, -top}, {kColumn, 32}, text, 22,
            eng::TextAnchor::kLowerLeft);
}

/// A drop-down list with its caption; `ControlScript` fills the options.
eng::Dropdown& DropdownList(eng::Scene& scene, eng::GameObject& canvas, const std::string& name,
                            float top) {
  eng::Image& plate =
      ui::Picture(scene, canvas, name, kUpperLeft, {kMargin, -top}, {kColumn, kRow}, kField);
  auto& list = plate.gameObject().AddComponent<eng::Dropdown>();
  eng::Text& caption = ui::Label(scene, plate.gameObject(), "Label", {0.0f, 0.5f}, {14, 0},
                                 {kColumn - 28, kRow}, "", kFontSize, eng::TextAnchor::kMiddleLeft);
  caption.color = kFieldText;
  ui::Label(scene, plate.gameObject(), "Arrow", {1.0f, 0.5f}, {-14, 0}, {30, kRow}, "v", kFontSize,
            eng::TextAnchor::kMiddleRight)
      .color = kFieldText;
  list.captionText = caption;
  list.itemHeight = 44.0f;
  list.itemFontSize = 22;
  return list;
}

/// A button of the left column at `top`, `width` wide, `left` units from the column's edge.
eng::Button& ColumnButton(eng::Scene& scene, eng::GameObject& canvas, const std::string& name,
                          float top, float left, float width, const std::string& caption,
                          const ui::ButtonStyle& style = kButton) {
  return ui::CaptionButton(scene, canvas, name, kUpperLeft, {kMargin + left, -top}, {width, kRow},
                           caption, style);
}

/// The caption of a scene-loading button: the scene's name when it is registered yet.
std::string SceneCaption(eng::Scene& scene, int buildIndex) {
  const std::string* name = scene.engine().scenes().NameOf(buildIndex);
  return "Load " + (name != nullptr ? *name : "scene " + std::to_string(buildIndex));
}

void BuildAdsTest(eng::Scene& scene) {
  // The facade first, so the test screen finds it with its providers.
  EnsureAdvertising(scene);

  eng::GameObject& canvas = ui::CanvasRoot(scene, "Canvas", 0);
  ui::Backdrop(scene, canvas, kBackdrop);
  auto& title = ui::Label(scene, canvas, "Title", kUpperLeft, {kMargin, -24}, {1200, 50},
                          "Advert test", 36, eng::TextAnchor::kMiddleLeft);
  title.fontStyle = eng::FontStyle::kBold;

  // The log on the right: the lines the advertising layer writes.
  const float logLeft = kMargin * 2 + kColumn;
  const glm::vec2 logSize{1280 - logLeft - kMargin, 720 - 110 - kMargin};
  eng::Image& panel =
      ui::Picture(scene, canvas, "LogPanel", kUpperLeft, {logLeft, -110}, logSize, kLogPanel);
  panel.raycastTarget = false;
  eng::Text& console = ui::Label(scene, panel.gameObject(), "Console", kUpperLeft, {12, -10},
                                 logSize - glm::vec2(24, 20), "", 18, eng::TextAnchor::kUpperLeft);
  console.color = kLogText;
  console.gameObject().SetTag(Logger::kConsoleTag);
  console.gameObject().AddComponent<LogTail>();
  ui::Label(scene, canvas, "LogCaption", kUpperLeft, {logLeft, -78}, {logSize.x, 32}, "Log", 22,
            eng::TextAnchor::kLowerLeft);

  // The controls on the left, top to bottom. The lists open downwards over what lies below.
  FieldCaption(scene, canvas, "ProviderCaption", 78, "Provider");
  eng::Dropdown& providerList = DropdownList(scene, canvas, "AdsProvider", 110);
  FieldCaption(scene, canvas, "AdTypeCaption", 178, "Ad type");
  eng::Dropdown& typeList = DropdownList(scene, canvas, "AdType", 210);
  eng::Text& ready =
      ui::Label(scene, canvas, "LblReady", kUpperLeft, {kMargin, -282}, {kColumn, kRow},
                ControlScript::kNotReady, 30, eng::TextAnchor::kMiddleLeft);
  ready.fontStyle = eng::FontStyle::kBold;

  auto& script = scene.CreateObject("ControlScript").AddComponent<ControlScript>();
  script.adsProvider = providerList;
  script.adType = typeList;
  script.lblReady = ready;
  const eng::Ref<ControlScript> target(script);

  ColumnButton(scene, canvas, "ShowAdButton", 360, 0, kColumn, "Show Ad")
      .onClick.AddListener([target] {
        if (target)
          target->ShowAd();
      });
  const float half = (kColumn - 16) / 2;
  for (int index = 0; index < 2; ++index) {
    ColumnButton(scene, canvas, "LoadScene" + std::to_string(index) + "Button", 440,
                 static_cast<float>(index) * (half + 16), half, SceneCaption(scene, index),
                 kSmallButton)
        .onClick.AddListener([target, index] {
          if (target)
            target->LoadScene(index);
        });
  }
}

}  // namespace

void RegisterAdsTest(eng::SceneManager& scenes) {
  scenes.Register(kAdsTestScene, BuildAdsTest);
}

}  // namespace orbel
