#include "characters/JumpRopeScript.h"

#include <string>

#include "characters/PlaytimeScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"
#include "player/CameraScript.h"
#include "player/PlayerScript.h"

namespace orbel {

void JumpRopeScript::OnEnable() {
  // Every opening is a fresh game: the first swing comes after the opening delay.
  ropeHit = true;
  jumpStarted = false;
  jumps = 0;
  jumpDelay = kOpeningDelay;
  ShowCount();
  Say(playtime ? playtime->aud_ReadyGo : nullptr, false);
}

void JumpRopeScript::Update() {
  const float dt = engine().time().deltaTime();

  // The pause before the next swing, then the swing.
  if (jumpDelay > 0.0f) {
    jumpDelay -= dt;
  } else if (!jumpStarted) {
    jumpStarted = true;
    ropePosition = kSwingTime;
    if (rope)
      rope->SetTrigger("ActivateJumpRope");
    ropeHit = false;
  }

  // The rope on its way, then the judgement when it reaches the player.
  if (ropePosition > 0.0f) {
    ropePosition -= dt;
  } else if (!ropeHit) {
    RopeHit();
  }
}

void JumpRopeScript::RopeHit() {
  ropeHit = true;
  // Without a camera there is no jump to see: the rope finds the player on the ground.
  const float height = cs ? cs->jumpHeight : 0.0f;
  if (height <= kClearance)
    Fail();
  else
    Success();
  jumpStarted = false;
}

void JumpRopeScript::Fail() {
  jumps = 0;
  ShowCount();
  jumpDelay = kDelayAfterMiss;
  Say(playtime ? playtime->aud_Oops : nullptr, false);
}

void JumpRopeScript::Success() {
  // The count said is the jump just made: entry 0 for the first.
  if (playtime && jumps >= 0 && jumps < static_cast<int>(playtime->aud_Numbers.size()))
    Say(playtime->aud_Numbers[static_cast<std::size_t>(jumps)], true);
  ++jumps;
  ShowCount();
  jumpDelay = kDelayAfterJump;
  if (jumps < kJumpsToWin)
    return;

  Say(playtime ? playtime->aud_Congrats : nullptr, true);
  if (ps)
    ps->DeactivateJumpRope();
  // The game is won; if the player did not close this screen (it is not the one the player
  // opens, or there is no player), close it here rather than count past five.
  if (gameObject().activeInHierarchy()) {
    eng::log::Warning("JumpRopeScript on \"{}\": the player did not close the jump-rope screen",
                      gameObject().name());
    gameObject().SetActive(false);
  }
}

void JumpRopeScript::ShowCount() {
  if (jumpCount)
    jumpCount->text = std::to_string(jumps) + "/5";
}

void JumpRopeScript::Say(const std::shared_ptr<eng::AudioClip>& clip, bool interrupt) {
  if (!playtime || !playtime->audioDevice)
    return;
  if (interrupt)
    playtime->audioDevice->Stop();
  if (clip)
    playtime->audioDevice->PlayOneShot(clip);
}

void JumpRopeScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("jumpCount", InspectTarget(jumpCount));
  sink.Reference("rope", InspectTarget(rope));
  sink.Reference("cs", InspectTarget(cs));
  sink.Reference("ps", InspectTarget(ps));
  sink.Reference("playtime", InspectTarget(playtime));
  sink.Field("jumps", jumps);
  sink.Field("jumpDelay", jumpDelay);
  sink.Field("ropePosition", ropePosition);
  sink.Field("ropeHit", ropeHit);
  sink.Field("jumpStarted", jumpStarted);
}

}  // namespace orbel
