#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsProvider.h"
#include "engine/core/Ref.h"

namespace eng {
class Canvas;
class Image;
class Texture;
struct HttpResponse;
}  // namespace eng

namespace orbel {

/// The game's own adverts: a full-screen cross-promotion picture shown as an interstitial. One
/// picture for portrait screens and one for landscape; the screen's shape at start-up decides.
/// The picture is kept in the data folder and reused until the settings announce a newer one.
/// While it is up the top banner is hidden and sound and game time run; closing it puts them
/// back. A tap on the picture opens the promoted game's page.
class OwnAdsProvider : public AdsProvider {
 public:
  enum class Orientation { vertical = 0, horizontal = 1 };

  static constexpr const char* kDataFolder = "/Data";
  static constexpr const char* kVerticalFile = "verticalImage.png";
  static constexpr const char* kHorizontalFile = "horizontalImage.png";
  /// [seconds, game time] delay between a tap and opening the page.
  static constexpr float kOpenUrlDelay = 0.1f;

  /// The full-screen advert layer, hidden except while showing.
  eng::Ref<eng::Canvas> adCanvas;
  eng::Ref<eng::Image> imgVertical;
  eng::Ref<eng::Image> imgHorizontal;
  /// The holder in use.
  eng::Ref<eng::Image> img;
  Orientation orientation = Orientation::vertical;
  std::string verticalImageURL;
  std::string horizontalImageURL;
  /// The address prepared for the download.
  std::string imageURL;
  /// Fetch a new picture instead of using the stored one.
  bool updateImage = true;
  /// Completion callback of the current showing.
  std::function<void(bool)> onFinish;
  /// A picture is loaded into `img`.
  bool imageReady = false;
  /// The top banner was showing when the picture opened.
  bool shouldShowBanner = false;
  /// Click-through link (http or https only).
  std::string gameUrl;
  bool audoListenerPause = false;
  float timeScale = 0.0f;
  float volume = 0.0f;

  /// [seconds, > 0] longest wait for the image server to answer.
  float connectTimeout = 5.0f;
  /// [seconds, > 0] longest time for the whole picture download.
  float downloadTimeout = 30.0f;
  /// [bytes] a larger picture is refused.
  int maxImageBytes = 8 * 1024 * 1024;

  void Init() override;
  void ShowAd(AdType type, std::function<void(bool)> onFinish) override;
  bool IsAdReady(AdType type) override;

  /// The close button.
  void Close();
  /// A tap on the picture: opens the page shortly after closing.
  void GoToUrl();

  /// A picture download ended well: it is shown from now on and stored for later runs.
  void ImageDownloaded(const eng::HttpResponse& request);
  void DownloadError(const eng::HttpResponse& request);

  void Initialize(bool fetchNew);
  /// The picture in the file at `path`, or none when it is missing or is not a picture.
  std::shared_ptr<eng::Texture> LoadTexture(const std::string& path);
  /// Writes the request's bytes to `fname` in the data folder; `writePath` gets the full path
  /// (empty on failure).
  bool StoreFile(const eng::HttpResponse& request, const std::string& fname,
                 std::string& writePath);
  bool StartShow();
  void ShowImage();
  void StopShow();
  void OpenURL();

  /// The stored picture's file for the current orientation, under the data folder.
  std::string ImagePath() const;
  /// Whether a picture is up.
  bool showing() const { return showing_; }

  void Inspect(eng::FieldSink& sink) const override;

 private:
  void SetPicture(std::shared_ptr<eng::Texture> texture);
  void Download();
  bool Landscape() const;

  bool showing_ = false;
};

}  // namespace orbel
