/*
 * Two random draws at the start settle which picture is shown and how the screen ends. ShowPicture
 * stores the first draw in chance, and Update reads it back through rareShown() to choose between
 * the menu and the scare.
 */
#include "screens/GameOverScript.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Devices.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/InspectRef.h"

namespace orbel {

void GameOverScript::Start() {
  image = gameObject().GetComponent<eng::Image>();
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
  delay = kShowSeconds;
  eng::Random& random = engine().random();
  const float drawnChance = random.Range(1.0f, 99.0f);
  // The picture is drawn only for an ordinary screen, so the rare one costs no second draw.
  const float drawnPicture = drawnChance < kRareFrom ? random.Range(0.0f, 4.0f) : 0.0f;
  ShowPicture(drawnChance, drawnPicture);
}

void GameOverScript::ShowPicture(float drawnChance, float drawnPicture) {
  // Stored before the image check, because Update picks the ending from it even when the object
  // has no Image.
  chance = drawnChance;
  if (!image)
    return;
  if (rareShown()) {
    image->sprite = rare;
    return;
  }
  const int last = static_cast<int>(images.size()) - 1;
  // Rounding makes the end pictures half as likely as the inner ones: index 0 takes draws from 0
  // to 0.5, index 1 those from 0.5 to 1.5.
  const int k = std::clamp(eng::Random::RoundHalfToEven(drawnPicture), 0, last);
  image->sprite = images[static_cast<std::size_t>(k)];
}

void GameOverScript::Update() {
  // One countdown serves both phases: it falls from 5 to 0, and on the rare screen runs on to -5,
  // ten seconds after the start.
  delay -= engine().time().deltaTime();
  if (delay > 0.0f)
    return;
  if (!rareShown()) {
    eng::Cursor& cursor = engine().devices().cursor();
    cursor.lockState = eng::CursorLockMode::kNone;
    cursor.visible = true;
    engine().scenes().LoadScene(kMenuScene);
    return;
  }
  // The scare.
  if (image) {
    image->transform().SetLocalScale({5.0f, 5.0f, 1.0f});
    image->color = {1.0f, 0.0f, 0.0f, 1.0f};
  }
  // Started again whenever it has ended, so a short clip repeats until the quit.
  if (audioDevice && !audioDevice->isPlaying())
    audioDevice->Play();
  if (delay <= -kScareSeconds)
    engine().application().Quit();
}

void GameOverScript::Inspect(eng::FieldSink& sink) const {
  // The pictures' names, comma-separated; an empty entry leaves an empty name.
  std::string names;
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (i > 0)
      names += ',';
    if (images[i])
      names += images[i]->name;
  }
  sink.Field("images", names);
  sink.Field("rare", rare ? rare->name : std::string());
}

}  // namespace orbel
