/*
 * Keeps one process-wide record of host settings, a quit flag and the links asked for, and answers
 * the static Application calls from it. One mutex guards settings and links; the quit flag is
 * atomic and goes without it. Setting queries read from a copy taken under the lock, so two
 * queries in a row can differ if Configure runs between them. The name functions at the end use no
 * shared state.
 */
#include "platform/engine/application.h"

#include <array>
#include <atomic>
#include <mutex>

#include "platform/engine/ascii.h"
#include "platform/engine/player.h"

namespace platform::engine {
namespace {

struct AppState {
  std::mutex lock;
  AppSettings settings;
  std::atomic<bool> quit{false};
  std::vector<std::string> openedURLs;  // under lock
};

AppState& S() {
  // Allocated once and not deleted, so the state stays usable by static destructors and by threads
  // still running at exit.
  static AppState* s = new AppState();
  return *s;
}

AppSettings Copy() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  // The copy is made before the guard unlocks, so callers hold no reference into the shared
  // record.
  return s.settings;
}

// The position is the enum value: the order must match SystemLanguage, because both lookups below
// cast between index and enumerator. "English" is index 10 in both lists.
constexpr std::array<std::string_view, 43> kLanguages = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian",     "Bulgarian",         "Catalan",   "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",        "Estonian",          "Faroese",   "Finnish",
    "French",    "German",     "Greek",      "Hebrew",         "Hungarian",         "Icelandic", "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",        "Lithuanian",        "Norwegian", "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian",  "Slovak",            "Slovenian", "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",      "Vietnamese",        "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

}  // namespace

void Application::Configure(AppSettings settings) {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  // Replaces the whole record: a field the caller left alone goes back to its AppSettings default,
  // not to its earlier value.
  s.settings = std::move(settings);
}

RuntimePlatform Application::platform() { return Copy().platform; }

bool Application::isPlaying() { return Player::Current() != nullptr; }

bool IsEditorPlatform(RuntimePlatform p) {
  return p == RuntimePlatform::OSXEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::LinuxEditor;
}

bool Application::isEditor() { return IsEditorPlatform(platform()); }

bool Application::isMobilePlatform() {
  auto p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() { return Copy().language; }
NetworkReachability Application::internetReachability() { return Copy().reachability; }
bool Application::networkInterfaceAvailable() { return Copy().networkAvailable; }
std::string Application::dataPath() { return Copy().dataPath; }
std::string Application::streamingAssetsPath() { return Copy().streamingAssetsPath; }
std::string Application::persistentDataPath() { return Copy().persistentDataPath; }

// Only raises the flag; it stays up until ClearQuitRequest, so asking twice is the same as asking
// once.
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuitRequest() { S().quit = false; }

void Application::OpenURL(const std::string& url) {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  s.openedURLs.push_back(url);
}

std::vector<std::string> Application::openedURLs() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  return s.openedURLs;
}

void Application::ClearOpenedURLs() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  s.openedURLs.clear();
}

std::string_view SystemLanguageName(SystemLanguage language) {
  auto i = static_cast<size_t>(language);
  // A negative value wraps to a huge size_t, so this one test refuses both ends; 43 is the first
  // index refused.
  return i < kLanguages.size() ? kLanguages[i] : "Unknown";
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  // Whole names are compared, so "chinese" gives Chinese and not ChineseSimplified. "unknown" is a
  // valid name too and gives SystemLanguage::Unknown, unlike text that matches nothing.
  for (size_t i = 0; i < kLanguages.size(); ++i)
    if (EqualsNoCase(kLanguages[i], name)) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

std::string_view RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    case RuntimePlatform::PS4: return "PS4";
    case RuntimePlatform::XboxOne: return "XboxOne";
  }
  // Reached by an integer cast to the enum that falls in a gap of the numbering, such as 3.
  return "Unknown";
}

}  // namespace platform::engine
