#pragma once

#include "engine/core/SceneManager.h"

namespace orbel {

inline constexpr const char* kAdsTestScene = "AdsTest";

/// A development screen for the advert providers: drop-down lists pick a provider (or all of
/// them) and an advert type, a label says whether the facade has that type ready, a button asks
/// for it, two buttons load build indices 0 and 1, and the advertising layer's on-screen log
/// (the label tagged "Console") shows what the facade did.
void RegisterAdsTest(eng::SceneManager& scenes);

}  // namespace orbel
