// The assets folder as the game ships it: every picture and sound decodes, no sound is
// silence, every sound has its caption and is in the category that caption says, the schools
// find every file they ask for, and the whole folder keeps to its size budget.
#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/RenderSystem.h"
#include "scenes/AssetShelf.h"
#include "scenes/Sandbox.h"
#include "scenes/Screens.h"
#include "support/LogCapture.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// 10 MiB, which is 10485760 bytes.
constexpr std::uintmax_t kBudget = 10u * 1024u * 1024u;  // [bytes] the whole assets folder

// The path is empty when the locator finds no assets folder.
fs::path Root() {
  const eng::AssetLocator assets;
  return assets.root();
}

/// The files under `folder` of the assets with `extension`, as names relative to that folder
/// without the extension ("quiz/orbel_intro").
std::vector<std::string> Names(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  const fs::path base = Root() / folder;
  // The iterator would throw on a folder that is not there, so this case returns an empty list.
  if (!fs::is_directory(base))
    return names;
  for (const auto& entry : fs::recursive_directory_iterator(base)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      fs::path relative = fs::relative(entry.path(), base);
      // Without an argument this removes the extension. The generic form below uses forward
      // slashes on every platform, as the keys in captions.json do.
      relative.replace_extension();
      names.push_back(relative.generic_string());
    }
  }
  // Directory iteration has no fixed order; sorting makes runs and their failures repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Stream buffer iterators copy the raw bytes, where the formatted ones would skip whitespace. A
// file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Assets, TheFolderIsThere) {
  ASSERT_FALSE(Root().empty()) << eng::AssetLocator().NotFoundMessage();
  EXPECT_TRUE(fs::is_directory(Root() / "pictures"));
  EXPECT_TRUE(fs::is_directory(Root() / "sounds"));
  EXPECT_TRUE(fs::is_regular_file(Root() / "captions.json"));
}

TEST(Assets, EveryPictureDecodes) {
  const eng::SdlImageDecoder decode;
  for (const std::string& name : Names("pictures", ".png")) {
    std::string error;
    const auto texture = decode(Bytes(Root() / "pictures" / (name + ".png")), &error);
    ASSERT_TRUE(texture.has_value()) << name << ": " << error;
    // Sized for the screen it fills, no larger.
    EXPECT_LE(std::max(texture->width(), texture->height()), 1280) << name;
  }
}

TEST(Assets, EverySoundDecodesAndIsHeard) {
  const std::vector<std::string> names = Names("sounds", ".ogg");
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    const auto loaded = eng::AudioClip::Load(Root() / "sounds" / (name + ".ogg"));
    ASSERT_TRUE(loaded) << loaded.error;
    const std::vector<float>& samples = loaded.clip->samples();
    // Also guards the division below: with no samples the mean would be 0 / 0.
    ASSERT_FALSE(samples.empty()) << name;
    float peak = 0.0f;
    double energy = 0.0;
    for (float s : samples) {
      peak = std::max(peak, std::fabs(s));
      // Summed as double because a float loses small squares once the sum over many samples has
      // grown large.
      energy += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    EXPECT_GT(peak, 0.05f) << name << " is (almost) silent";
    // A single click in a silent file would pass the peak check; the mean over the whole clip
    // catches it.
    EXPECT_GT(rms, 0.002) << name << " is (almost) silent";
    // Full scale is 1.0, so a peak that reaches it counts as clipped.
    EXPECT_LT(peak, 1.0f) << name << " clips";
  }
}

TEST(Assets, EverySoundHasACaption) {
  std::ifstream in(Root() / "captions.json");
  // With exceptions turned off, broken text gives a discarded value, which is not an object and so
  // fails the next check.
  const nlohmann::json captions = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(captions.is_object()) << "captions.json is not a JSON object";
  for (const std::string& name : Names("sounds", ".ogg")) {
    // Has to stop the test: indexing a const JSON object with a key it lacks is undefined
    // behaviour.
    ASSERT_TRUE(captions.contains(name)) << name << " has no caption";
    const nlohmann::json& caption = captions[name];
    const bool spoken = caption.contains("speaker") && caption.contains("text");
    const bool described = caption.contains("sound");
    EXPECT_TRUE(spoken || described) << name << ": a caption needs speaker and text, or sound";
  }
}

/// The kind of sound a caption describes: music by folder, a line when someone speaks it.
eng::SoundCategory CategoryByCaption(const std::string& name, const nlohmann::json& caption) {
  // The folder is checked first, so a clip under music/ stays music even if its caption names a
  // speaker.
  if (name.starts_with("music/"))
    return eng::SoundCategory::kMusic;
  return caption.contains("speaker") ? eng::SoundCategory::kVoices : eng::SoundCategory::kEffects;
}

TEST(Assets, EverySoundIsInTheCategoryItsCaptionSays) {
  std::ifstream in(Root() / "captions.json");
  const nlohmann::json captions = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(captions.is_object()) << "captions.json is not a JSON object";
  // Goes through the captions and not the files, so the rule by name is held to entries without a
  // sound file as well.
  for (const auto& [name, caption] : captions.items()) {
    EXPECT_EQ(AssetShelf::CategoryOf(name), CategoryByCaption(name, caption))
        << name << (caption.contains("speaker") ? " is spoken" : " is not spoken");
  }

  // The clips the shelf hands out carry it, stand-ins for missing files too.
  eng::Engine engine;
  AssetShelf shelf(engine);
  for (const std::string& name : Names("sounds", ".ogg")) {
    if (!captions.contains(name))
      continue;  // EverySoundHasACaption reports it
    EXPECT_EQ(shelf.Sound(name)->category(), CategoryByCaption(name, captions[name])) << name;
  }
  // Checked before the two made-up names below, so it speaks for the shipped sounds alone.
  EXPECT_TRUE(shelf.missing().empty());
  // A missing file still yields a clip, with its category taken from the name, and each such name
  // is counted once in missing().
  EXPECT_EQ(shelf.Sound("music/not_there")->category(), eng::SoundCategory::kMusic);
  EXPECT_EQ(shelf.Sound("principal/not_there")->category(), eng::SoundCategory::kVoices);
  EXPECT_EQ(shelf.missing().size(), 2u);
}

TEST(Assets, TheWholeFolderKeepsToItsBudget) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Root())) {
    if (entry.is_regular_file())
      total += entry.file_size();
  }
  EXPECT_LE(total, kBudget) << "assets/ holds " << total << " bytes";
}

// A temporary folder that exists as long as this object and is then deleted with its contents.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "orbel-assets-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string, and
    // pattern then holds the real path. On failure the path stays empty.
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, which in a destructor
    // would end the program.
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(Assets, TheSchoolsFindEveryFileTheyAskFor) {
  for (const char* scene : {kSchoolScene, kSandboxScene}) {
    // Declared before the engine so that it is destroyed after it; the engine never loses its data
    // folder while running.
    ScratchFolder data;
    eng::EngineConfig config;
    config.dataDir = data.path();
    eng::Engine engine(config);
    // Set before the scene loads, so that the pictures the scene asks for can be decoded.
    engine.render().SetImageDecoder(eng::SdlImageDecoder{});
    RegisterScreens(engine.scenes());
    RegisterSandbox(engine.scenes());
    eng::test::LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    // A missing file does not stop a scene from loading; it only leaves a line in the log, so the
    // log is what gets counted.
    EXPECT_EQ(log.Count("missing from the assets folder"), 0) << scene << ":\n" << log.text();
  }
}

}  // namespace
}  // namespace orbel::test
