#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

struct EngineConfig;

/// The running program as the game sees it: quitting, opening web addresses, its identifier and
/// its data folder.
class Application {
 public:
  using UrlOpener = std::function<void(const std::string& url)>;

  explicit Application(const EngineConfig& config);

  /// Asks the program to stop; the main loop reads `quitRequested()` after the frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Whether the program's window has the keyboard focus (the game pauses when it goes). The
  /// window back end keeps it up to date; headless it stays true.
  bool isFocused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }

  /// Opens a web address in the user's browser. Only http:// and https:// addresses are passed
  /// on (the scheme in any case); anything else is refused with a warning naming the scheme, as
  /// are addresses with control characters. Returns whether the address was passed on.
  bool OpenURL(const std::string& url);
  /// The window program installs the real opener; an empty function restores the headless one,
  /// which only logs "Open URL: <url>".
  void SetUrlOpener(UrlOpener opener);
  /// The last address passed to the opener (any opener), empty if none: for tests and scripts.
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

  /// The application identifier (names the data folder).
  const std::string& identifier() const { return identifier_; }
  /// The folder of preferences and the game's files (see `Storage`).
  const std::string& persistentDataPath() const { return persistentDataPath_; }
  /// "Linux", "Windows", "macOS" or "Web".
  static const char* platformName();

  /// The scheme of `url` (the text before its first ':' when that is a valid scheme), lower
  /// case; empty when it has none.
  static std::string SchemeOf(std::string_view url);

 private:
  static void HeadlessOpener(const std::string& url);

  std::string identifier_;
  std::string persistentDataPath_;
  UrlOpener opener_;
  std::string lastOpenedUrl_;
  bool quitRequested_ = false;
  bool focused_ = true;
};

}  // namespace eng
