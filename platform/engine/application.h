#pragma once
// What the host tells the engine about the device: platform, language,
// network and the three folders, so one binary exercises every branch.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

// Values match the engine's own numbering, which scripts see as integers.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  PS4 = 25,
  XboxOne = 27,
};

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
  Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
  Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
  ChineseTraditional, Unknown,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct AppSettings {
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  SystemLanguage language = SystemLanguage::English;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Whether the device has any network interface up (the runtime's own
  // test, apart from the engine's reachability).
  bool networkAvailable = true;
  std::string dataPath, streamingAssetsPath, persistentDataPath;
};

// The three editor platforms.
bool IsEditorPlatform(RuntimePlatform p);

class Application {
 public:
  static void Configure(AppSettings settings);
  static RuntimePlatform platform();
  static bool isEditor();
  // True while a player runs frames (an editor outside play mode has none).
  static bool isPlaying();
  static bool isMobilePlatform();
  static SystemLanguage systemLanguage();
  static NetworkReachability internetReachability();
  static bool networkInterfaceAvailable();
  static std::string dataPath();
  static std::string streamingAssetsPath();
  static std::string persistentDataPath();

  // Asks the player to stop after the current frame.
  static void Quit();
  static bool quitRequested();
  // A new run starts without a quit request (the player does this).
  static void ClearQuitRequest();

  // Hands url to the device to open outside the game. Headless, nothing
  // opens: the links are kept, in order, for tests to read.
  static void OpenURL(const std::string& url);
  static std::vector<std::string> openedURLs();
  static void ClearOpenedURLs();
};

// Names as the enumerators are spelt ("ChineseSimplified").
std::string_view SystemLanguageName(SystemLanguage language);
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);  // case-insensitive
std::string_view RuntimePlatformName(RuntimePlatform platform);

}  // namespace platform::engine
