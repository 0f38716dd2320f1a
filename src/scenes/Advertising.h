#pragma once

namespace eng {
class Scene;
}  // namespace eng

namespace orbel {

class AdsController;

/// The advert facade with its two network providers, banner/interstitial first, then video.
/// The facade outlives scene loads, so the first scene to call this makes it and later calls
/// return the one that exists; any scene that can be the first one played calls it.
AdsController& EnsureAdvertising(eng::Scene& scene);

}  // namespace orbel
