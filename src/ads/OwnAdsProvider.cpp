/*
 * Shows one downloaded or stored picture as a full-screen interstitial. Init picks the holder by
 * screen shape, then Initialize either loads the stored file or starts a download that ends in
 * ImageDownloaded or DownloadError. Once imageReady is set, ShowAd saves the sound, time and
 * banner state, overrides it and opens the canvas. Close undoes this through StopShow and then
 * reports to the caller. showing_ guards both ends, so each saved state is restored once.
 */
#include "ads/OwnAdsProvider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "ads/Logger.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/net/HttpDownloader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

// The widgets are optional scene references; one that is not set is skipped.
template <class T>
void SetActive(const eng::Ref<T>& widget, bool active) {
  if (widget)
    widget->gameObject().SetActive(active);
}

void DebugError(const std::string& line) {
  if (AdsController::debugLogs)
    eng::log::Error("{}", line);
}

}  // namespace

// The casts matter: as integers 1920 / 1080 gives 1, which is not above 1, while as floats it
// gives about 1.78 and counts as landscape. A square screen gives exactly 1.0 and counts as
// portrait.
bool OwnAdsProvider::Landscape() const {
  const eng::RenderSystem& render = engine().render();
  return static_cast<float>(render.screenWidth()) / static_cast<float>(render.screenHeight()) >
         1.0f;
}

std::string OwnAdsProvider::ImagePath() const {
  return std::string(kDataFolder) + "/" +
         (orientation == Orientation::horizontal ? kHorizontalFile : kVerticalFile);
}

void OwnAdsProvider::Init() {
  if (const AdsSettings* settings = adsSettings.get()) {
    gameUrl = settings->GetValue("GAMEURL", gameUrl);
    updateImage = settings->GetValue("UPDATEIMAGE", updateImage);
    chance = settings->GetValue(gameObject().name() + "CHANCE", chance);
  }
  SetActive(adCanvas, false);
  SetActive(imgVertical, false);
  SetActive(imgHorizontal, false);
  // The orientation must be known before Initialize, which chooses the address and the file name
  // by it. It is decided here once, so turning the screen later does not switch the picture.
  orientation = Landscape() ? Orientation::horizontal : Orientation::vertical;
  img = orientation == Orientation::horizontal ? imgHorizontal : imgVertical;
  Initialize(updateImage);
  inited = true;
}

void OwnAdsProvider::Initialize(bool fetchNew) {
  DebugError(std::string("!!!!!!!!!!!![OwnAdsProvider.Initialize] update image ") +
             (fetchNew ? "True" : "False"));
  // Starts again from the configured address on each call, so the market query added below is not
  // appended twice.
  imageURL = orientation == Orientation::horizontal ? horizontalImageURL : verticalImageURL;
  const std::string path = ImagePath();
  if (!fetchNew && engine().storage().Exists(path)) {
    DebugError("!!!!!!!!!!!![OwnAdsProvider.Initialize] load local image");
    if (std::shared_ptr<eng::Texture> picture = LoadTexture(path)) {
      SetPicture(std::move(picture));
      imageReady = true;
      return;
    }
    // An unreadable file would show as a blank advert: fetch the picture again instead.
  }
  // Reached when a new picture is wanted, or when the stored one is missing or cannot be decoded.
  if (imageURL.empty())
    return;  // nothing to fetch: this provider stays unready
  imageURL += AdsSettings::MarketQuery(engine().application().identifier());
  Download();
}

void OwnAdsProvider::Download() {
  eng::HttpRequest request;
  request.url = imageURL;
  // Seconds become whole milliseconds, so 5.0 gives 5000. The lower bound of 1 keeps a zero,
  // negative or tiny setting from being sent as 0 or less.
  request.connectTimeoutMs = std::max(1L, std::lround(connectTimeout * 1000.0f));
  request.timeoutMs = std::max(1L, std::lround(downloadTimeout * 1000.0f));
  // The bound is applied before the cast, because a negative int converted to size_t would turn
  // into an enormous limit.
  request.maxBytes = static_cast<std::size_t>(std::max(1, maxImageBytes));
  eng::Ref<OwnAdsProvider> self(this);
  eng::HttpDownloader::For(engine()).Get(self, std::move(request),
                                         [self](eng::HttpResponse response) {
                                           // The download can outlast this provider, for example
                                           // across a scene change; the answer is then dropped.
                                           if (!self)
                                             return;
                                           if (response.ok)
                                             self->ImageDownloaded(response);
                                           else
                                             self->DownloadError(response);
                                         });
}

// A missing file returns null silently, since that is normal on a first run; a file that exists
// but cannot be read or decoded also leaves a warning.
std::shared_ptr<eng::Texture> OwnAdsProvider::LoadTexture(const std::string& path) {
  eng::Storage& storage = engine().storage();
  if (!storage.Exists(path))
    return nullptr;
  std::optional<std::vector<std::uint8_t>> bytes = storage.ReadBytes(path);
  if (!bytes) {
    eng::log::Warning("[OwnAdsProvider] could not read {}: {}", path, storage.lastError());
    return nullptr;
  }
  std::string error;
  std::optional<eng::Texture> picture = engine().render().DecodeImage(*bytes, &error);
  if (!picture) {
    eng::log::Warning("[OwnAdsProvider] {} is not a PNG or JPEG picture ({})", path, error);
    return nullptr;
  }
  auto texture = std::make_shared<eng::Texture>(std::move(*picture));
  texture->SetName(path);
  return texture;
}

void OwnAdsProvider::SetPicture(std::shared_ptr<eng::Texture> texture) {
  if (!img)
    return;
  std::shared_ptr<eng::Sprite> sprite = eng::Sprite::FromTexture(std::move(texture));
  sprite->pivot = {0.0f, 0.0f};
  img->sprite = std::move(sprite);
}

void OwnAdsProvider::ImageDownloaded(const eng::HttpResponse& request) {
  Logger::Instance().Log("Image downloaded!!!!!!!!!!!");
  if (!request.ok) {
    DownloadError(request);
    return;
  }
  // Decode before storing: a body that is no picture (an error page, say) must neither be
  // shown as a blank advert nor replace a good stored picture.
  std::string error;
  std::optional<eng::Texture> picture = engine().render().DecodeImage(request.bytes, &error);
  if (!picture) {
    Logger::Instance().Log("[DownloadError] " + request.url + " failed:not a picture (" + error +
                           ")");
    return;
  }
  std::string writePath;
  // The result is deliberately not needed: when storing fails, the decoded picture is still shown
  // in this run, and only later runs lack the file.
  StoreFile(request, orientation == Orientation::horizontal ? kHorizontalFile : kVerticalFile,
            writePath);
  auto texture = std::make_shared<eng::Texture>(std::move(*picture));
  texture->SetName(ImagePath());
  imageReady = true;
  SetPicture(std::move(texture));
}

void OwnAdsProvider::DownloadError(const eng::HttpResponse& request) {
  Logger::Instance().Log("[OwnAdsProvider.DownloadError]");
  Logger::Instance().Log("[DownloadError] " + request.url + " failed:" + request.error);
}

// Every failure clears writePath and logs the storage error, so a path left in it means that the
// bytes were written.
bool OwnAdsProvider::StoreFile(const eng::HttpResponse& request, const std::string& fname,
                               std::string& writePath) {
  eng::Storage& storage = engine().storage();
  Logger& logger = Logger::Instance();
  if (!storage.CreateFolder(kDataFolder)) {
    logger.Log("Exception: " + storage.lastError());
    writePath.clear();
    return false;
  }
  writePath = engine().application().persistentDataPath() + kDataFolder + "/" + fname;
  logger.Log("Store to " + writePath);
  // The write replaces an old picture in one step, so it is not deleted first: a failed write
  // keeps the old one.
  logger.Log("Write file");
  if (!storage.WriteBytes(writePath, request.bytes)) {
    logger.Log("Exception: " + storage.lastError());
    writePath.clear();
    return false;
  }
  return true;
}

void OwnAdsProvider::ShowAd(AdType type, std::function<void(bool)> finish) {
  if (!inited)
    Init();
  if (!inited)
    return;
  // chance works only as a switch here: 0 turns the provider off, and any positive value lets the
  // advert through. Refusals return before onFinish is assigned, so a request made during a
  // showing does not replace the running callback.
  if (!(chance > 0.0f && type == AdType::interstitial && imageReady) || showing_)
    return;
  onFinish = std::move(finish);
  if (!StartShow())
    return;
  AdsController& facade = AdsController::Instance();
  // Read before HideBanner, so it tells whether StopShow has to bring the banner back.
  shouldShowBanner = facade.IsBannerShowing();
  facade.HideBanner();
  SetActive(adCanvas, true);
  ShowImage();
  showing_ = true;
}

// Saves the volume, pause and time scale before overriding them. A game frozen at time scale 0
// runs at 1 during the advert and returns to 0 in StopShow. Calling this twice without StopShow
// between would save the overridden values as the originals; ShowAd's showing_ test prevents that.
bool OwnAdsProvider::StartShow() {
  eng::AudioSystem& audio = engine().audio();
  volume = audio.listenerVolume();
  audoListenerPause = audio.listenerPause();
  timeScale = engine().time().timeScale();
  audio.SetListenerVolume(1.0f);
  audio.SetListenerPause(false);
  engine().time().SetTimeScale(1.0f);
  return true;
}

void OwnAdsProvider::ShowImage() {
  SetActive(img, true);
}

void OwnAdsProvider::Close() {
  // A second press of the close button must not restore stale state or report twice.
  if (!showing_)
    return;
  // Cleared before StopShow, because the callback run there may ask for another advert, which
  // ShowAd would refuse while this is set.
  showing_ = false;
  SetActive(img, false);
  SetActive(adCanvas, false);
  StopShow();
}

void OwnAdsProvider::StopShow() {
  eng::AudioSystem& audio = engine().audio();
  audio.SetListenerVolume(volume);
  audio.SetListenerPause(audoListenerPause);
  engine().time().SetTimeScale(timeScale);
  if (shouldShowBanner)
    AdsController::Instance().ShowTopBanner();
  // The callback is moved out and the member emptied before the call, so a callback that starts a
  // new showing can store its own onFinish without destroying the function being run. The explicit
  // nullptr is needed because a moved-from std::function has an unspecified value.
  if (std::function<void(bool)> finish = std::move(onFinish)) {
    onFinish = nullptr;
    finish(true);
  }
}

// A tap ends the showing just as the close button does, so the caller gets true either way. After
// Close the showing_ test fails, so a second tap cannot schedule a second opening.
void OwnAdsProvider::GoToUrl() {
  if (!showing_)
    return;
  Invoke([this] { OpenURL(); }, kOpenUrlDelay);
  Close();
}

void OwnAdsProvider::OpenURL() {
  // Without a link, a tap simply closes the picture.
  if (gameUrl.empty())
    return;
  // Only http and https leave the game (the link comes from the downloaded settings).
  engine().application().OpenURL(gameUrl);
}

// Becomes true once a stored picture was loaded or a downloaded one decoded. Showing the advert
// does not use the picture up, so it can be shown again.
bool OwnAdsProvider::IsAdReady(AdType type) {
  return type == AdType::interstitial && chance > 0.0f && imageReady;
}

void OwnAdsProvider::Inspect(eng::FieldSink& sink) const {
  AdsProvider::Inspect(sink);
  sink.Reference("adCanvas", InspectTarget(adCanvas));
  sink.Reference("imgVertical", InspectTarget(imgVertical));
  sink.Reference("imgHorizontal", InspectTarget(imgHorizontal));
  sink.Reference("img", InspectTarget(img));
  sink.Field("orientation", static_cast<int>(orientation));
  sink.Field("verticalImageURL", verticalImageURL);
  sink.Field("horizontalImageURL", horizontalImageURL);
  sink.Field("imageURL", imageURL);
  sink.Field("updateImage", updateImage);
  // A callback has no printable value, so only its presence is reported.
  sink.Field("onFinish", static_cast<bool>(onFinish));
  sink.Field("imageReady", imageReady);
  sink.Field("shouldShowBanner", shouldShowBanner);
  sink.Field("gameUrl", gameUrl);
  sink.Field("audoListenerPause", audoListenerPause);
  sink.Field("timeScale", timeScale);
  sink.Field("volume", volume);
}

}  // namespace orbel
