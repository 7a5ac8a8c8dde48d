#include "shell/util.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "shell/app_const.h"
#include "shell/file_walker.h"
#include "shell/folder_listing.h"

namespace App {

namespace fs = std::filesystem;
using platform::engine::Application;
using platform::engine::RuntimePlatform;

namespace {

// Raised as "<prefix><message>" by the digest functions.
struct DigestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string OpenSslMessage(const char* what) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return what;
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return std::string(what) + ": " + buf;
}

class Md5 {
 public:
  Md5() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) != 1)
      throw DigestError(OpenSslMessage("cannot start the digest"));
  }
  void Update(const void* data, size_t n) {
    if (EVP_DigestUpdate(ctx_.get(), data, n) != 1) throw DigestError(OpenSslMessage("cannot digest"));
  }
  std::string HexFinal() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx_.get(), digest, &len) != 1)
      throw DigestError(OpenSslMessage("cannot finish the digest"));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(len * 2, '0');
    for (unsigned i = 0; i < len; ++i) {
      out[2 * i] = kHex[digest[i] >> 4];
      out[2 * i + 1] = kHex[digest[i] & 0xf];
    }
    return out;
  }

 private:
  struct Free {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> ctx_;
};

std::string Md5Of(const void* data, size_t n) {
  Md5 md5;
  md5.Update(data, n);
  return md5.HexFinal();
}

std::string ErrnoText(const std::string& what, const std::string& file, int err) {
  return what + " '" + file + "': " + std::generic_category().message(err);
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Md5OfFile(const std::string& file) {
  Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) throw DigestError(ErrnoText("cannot open", file, errno));
  ::posix_fadvise(f.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Md5 md5;
  // Large reads keep the digest, not the system calls, the cost.
  constexpr size_t kChunk = 1 << 20;
  auto buf = std::make_unique_for_overwrite<unsigned char[]>(kChunk);
  for (;;) {
    const ssize_t n = ::read(f.fd, buf.get(), kChunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw DigestError(ErrnoText("cannot read", file, errno));
    }
    md5.Update(buf.get(), static_cast<size_t>(n));
  }
  return md5.HexFinal();
}

[[noreturn]] void FolderError(const std::string& what, const std::string& path, std::errc err) {
  throw fs::filesystem_error(what, fs::path(path), std::make_error_code(err));
}

}  // namespace

std::string Util::AppContentPath() {
  const std::string data = Application::dataPath();
  switch (Application::platform()) {
    case RuntimePlatform::IPhonePlayer:
      return data + "/Raw/";
    case RuntimePlatform::Android:
      return "jar:file://" + data + "!/assets/";
    default:
      return data + "/StreamingAssets/";
  }
}

void Util::Rmdir(const std::string& path, bool recursive) {
  // Only folders: plain removal would take a file as well.
  std::error_code ec;
  const auto st = fs::status(path, ec);
  if (!fs::exists(st)) FolderError("cannot remove folder", path, std::errc::no_such_file_or_directory);
  if (!fs::is_directory(st)) FolderError("cannot remove folder", path, std::errc::not_a_directory);
  if (recursive)
    fs::remove_all(path);
  else
    fs::remove(path);
}

void Util::Mkdir(const std::string& path) {
  if (path.empty()) FolderError("cannot create folder", path, std::errc::invalid_argument);
  fs::create_directories(path);
}

bool Util::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool Util::IsFile(const std::string& path) {
  std::error_code ec;
  const auto st = fs::status(path, ec);
  return fs::exists(st) && !fs::is_directory(st);
}

bool Util::IsDir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<std::string> Util::Dir(const std::string& path) {
  const FolderListing listing = ListFolder(path);
  std::vector<std::string> out;
  out.reserve(listing.files.size() + listing.folders.size());
  for (const auto& f : listing.files) out.push_back(StripFolderPrefix(f, path));
  for (const auto& d : listing.folders) out.push_back(StripFolderPrefix(d.path, path));
  return out;
}

std::vector<std::string> Util::FindFiles(const std::string& path, bool recursive) {
  std::vector<std::string> out;
  if (recursive) {
    FileWalker walker;
    walker.Scan(path);
    // The walker's entries have '/' for '\', so the prefix is compared the same way.
    std::string prefix = path;
    std::replace(prefix.begin(), prefix.end(), '\\', '/');
    out = std::move(walker.files);
    for (auto& f : out) f = StripFolderPrefix(std::move(f), prefix);
  } else {
    for (auto& f : ListFolder(path).files) out.push_back(StripFolderPrefix(std::move(f), path));
  }
  return out;
}

std::string Util::md5(std::string_view text) { return Md5Of(text.data(), text.size()); }

std::string Util::md5(const std::vector<std::uint8_t>* bytes) {
  try {
    if (!bytes) throw DigestError("the byte array is missing");
    return Md5Of(bytes->data(), bytes->size());
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("md5() fail, error:") + e.what());
  }
}

std::string Util::md5file(const std::string& file) {
  try {
    return Md5OfFile(file);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
  }
}

void Util::LogInfo(std::string_view str) {
  if (AppConst::DebugMode()) platform::engine::Log::Info(str);
}

}  // namespace App
