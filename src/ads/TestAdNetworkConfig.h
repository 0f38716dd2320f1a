#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdFormat.h"

namespace eng {
class Storage;
}  // namespace eng

namespace orbel {

/// How the local test ad network behaves. Read from "ads/test-network.json" in the data folder
/// when that file exists, or set in code:
///
///   { "networkName": "TestNetwork",
///     "fillRate": { "banner": 1, "interstitial": 1, "rewardedVideo": 1 },
///     "loadLatency": 1.0, "displaySeconds": 5.0, "rewardedVideoCompletes": true,
///     "debug": false }
///
/// Every key is optional; a missing one keeps its default.
struct TestAdNetworkConfig {
  /// [0, 1] chance that one load attempt fills, per advert kind.
  float bannerFillRate = 1.0f;
  float interstitialFillRate = 1.0f;
  float rewardedFillRate = 1.0f;
  /// [seconds, real time, >= 0] from a load request to its outcome (filled, or tried again).
  float loadLatency = 1.0f;
  /// [seconds, real time, >= 0] how long a shown interstitial or video stays up before it closes.
  float displaySeconds = 5.0f;
  /// Whether a rewarded video left to run to its end counts as watched.
  bool rewardedVideoCompletes = true;
  /// The advertiser's name handed to interstitial close callbacks.
  std::string networkName = "TestNetwork";
  /// The mediation package's debug switch, when the file sets it.
  std::optional<bool> debug;

  float FillRate(AdFormat format) const;

  /// Parses the JSON text above. On a syntax error, a number too large for a double, a wrong
  /// type or a value out of range it returns nullopt and says where and what was expected in
  /// `error`. Keys it does not know
  /// (a misspelt one, say) are not fatal: each adds a line to `warnings` when given.
  static std::optional<TestAdNetworkConfig> FromJson(std::string_view text, std::string& error,
                                                     std::vector<std::string>* warnings = nullptr);
};

/// What reading a test network's config file from the data folder gave.
struct TestAdNetworkConfigFile {
  /// Set when the file exists and reads well.
  std::optional<TestAdNetworkConfig> config;
  /// "<full path>: <fault>" when the file exists but cannot be used; empty otherwise.
  std::string error;
};

/// Reads `path` of the data folder; no file is no config and no error. Warnings and a failure are
/// logged under `label` (e.g. "Display ad network"); a failure means the defaults.
TestAdNetworkConfigFile LoadTestAdNetworkConfig(eng::Storage& storage, std::string_view path,
                                                std::string_view label);

}  // namespace orbel
