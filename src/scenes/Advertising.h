#pragma once

namespace eng {
class Scene;
}  // namespace eng

namespace orbel {

class AdsController;

/// The advert facade with its settings and providers: the banner/interstitial network first,
/// then the video network, then the game's own cross-promotion. The facade outlives scene loads, so
/// the first scene to call this makes it and later calls return the one that exists; any scene that
/// can be the first one played calls it.
AdsController& EnsureAdvertising(eng::Scene& scene);

}  // namespace orbel
