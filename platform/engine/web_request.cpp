/*
 * Runs each GET on its own detached thread and hands the results back on the main thread. Get
 * records the request in the open list; a file read starts at once, an http request when its host
 * has a free connection. A finishing worker stores its result, frees its slot and starts whatever
 * now fits. DeliverWebResults, called with the frame number, takes finished requests off the open
 * list and runs their callbacks outside the lock.
 */
#include "platform/engine/web_request.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/ascii.h"
#include "platform/engine/error.h"
#include "platform/engine/file_read.h"
#include "platform/engine/time.h"

namespace platform::engine {
namespace {

// Largest file a file request reads.
constexpr size_t kMaxFileRequestBytes = size_t(1) << 30;

// Shared by the lists and its worker. The worker reads url and host without the lock, which works
// because they no longer change once the request is queued.
struct Request {
  long id = 0;
  std::string url;
  std::string host;  // empty for file reads
  int frame = 0;     // frame that made it
  std::function<void(const WebResult&)> done;
  WebResult result;
  bool finished = false;
};

// `lock` guards every field; no callback runs under it.
struct WebState {
  std::mutex lock;
  std::condition_variable changed;
  int limit = 2;
  long next_id = 1;
  std::deque<std::shared_ptr<Request>> waiting;  // http requests over their host's limit
  std::map<std::string, int> active;             // running http requests per host
  std::vector<std::shared_ptr<Request>> open;    // not yet delivered, by id
};

WebState& S() {
  static WebState* s = new WebState();  // worker threads may outlive main
  return *s;
}

bool IsHttp(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// The key for the per-host limit. Lower-cased so that spelling does not split a host; the port
// stays in, so "Host:8080/a?b" gives "host:8080", counted apart from other ports.
std::string HostOf(std::string_view url) {
  auto p = url.find("://");
  auto rest = url.substr(p == std::string_view::npos ? 0 : p + 3);
  auto end = rest.find_first_of("/?#");
  return AsciiLower(rest.substr(0, end));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///a/b%20c" -> "/a/b c"; a plain path is used as it is.
std::string PathOf(const std::string& url) {
  if (!StartsWithNoCase(url, "file://")) return url;
  std::string rest = url.substr(7);
  // Cuts the nine letters of the host name and keeps the slash, so the path stays absolute.
  if (StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    // Decodes only a complete escape with two hex digits: "%20" is 2 * 16 + 0 = 32, a space.
    // Anything else, such as "%zz" or a trailing "%2", stays as written.
    if (rest[i] == '%' && i + 2 < rest.size()) {
      int hi = HexValue(rest[i + 1]);
      int lo = HexValue(rest[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += char(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += rest[i];
  }
  return out;
}

WebResult ReadFile(const std::string& url) {
  WebResult r;
  std::string path = PathOf(url);
  std::string why;
  auto bytes = ReadWholeFile(path, kMaxFileRequestBytes, &why);
  if (!bytes) {
    // Only these reasons are added to the message; for other failures it names just the path.
    bool own = why == "a folder" || why == "not a regular file" || why.rfind("larger than", 0) == 0;
    r.error = "Cannot read file: " + path + (own ? " (" + why + ")" : "");
    return r;
  }
  r.ok = true;
  r.status = 200;
  r.body = std::move(*bytes);
  return r;
}

size_t Collect(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  // libcurl takes any other count than the one it passed as a write error and ends the transfer.
  return size * n;
}

WebResult FetchHttp(const std::string& url) {
  WebResult r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "Cannot start the request";
    return r;
  }
  char err[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Only the web protocols, also across redirects: no file or other schemes.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  // Keeps libcurl from using signals for timeouts, which does not work reliably with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    // The buffer stays empty when libcurl has no details; the general text for the code is used
    // then.
    r.error = err[0] ? err : curl_easy_strerror(code);
    r.body.clear();
  } else if (r.status >= 400) {
    // Unlike after a failed transfer, the body is kept, so the callback can read the server's
    // error page.
    r.error = "HTTP " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  return r;
}

void Run(std::shared_ptr<Request> req);

// Starts waiting http requests whose host has room; called under the lock.
void StartWaiting(WebState& s, std::vector<std::shared_ptr<Request>>& start) {
  // A full host does not hold up the others, and requests to one host start in posting order. With
  // limit 2 and A A A B waiting, both first A and B start and the third A stays.
  for (auto it = s.waiting.begin(); it != s.waiting.end();) {
    auto& n = s.active[(*it)->host];
    if (n < s.limit) {
      ++n;
      start.push_back(*it);
      it = s.waiting.erase(it);
    } else {
      ++it;
    }
  }
}

void Launch(const std::vector<std::shared_ptr<Request>>& start) {
  // Callers release the lock before this, so it is not held while threads are created.
  for (auto& r : start) std::thread(Run, r).detach();
}

void Run(std::shared_ptr<Request> req) {
  WebResult result = req->host.empty() ? ReadFile(req->url) : FetchHttp(req->url);
  auto& s = S();
  std::vector<std::shared_ptr<Request>> start;
  {
    std::lock_guard<std::mutex> g(s.lock);
    req->result = std::move(result);
    req->finished = true;
    if (!req->host.empty()) {
      // Entries go at zero, so the map does not grow with every host ever used.
      if (--s.active[req->host] <= 0) s.active.erase(req->host);
      StartWaiting(s, start);
    }
  }
  // Wakes DeliverWebResults, which may be waiting for this file read.
  s.changed.notify_all();
  Launch(start);
}

void InitCurl() {
  static std::once_flag once;
  // Done once and before the first http worker starts, since global set-up is not thread-safe in
  // every libcurl build.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void WebRequest::Get(std::string url, std::function<void(const WebResult&)> done) {
  auto req = std::make_shared<Request>();
  req->url = std::move(url);
  req->done = std::move(done);
  req->frame = Time::frameCount();
  if (IsHttp(req->url)) {
    InitCurl();
    req->host = HostOf(req->url);
  }
  auto& s = S();
  std::vector<std::shared_ptr<Request>> start;
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Numbered and appended under the same lock, which keeps the open list in id order.
    req->id = s.next_id++;
    s.open.push_back(req);
    if (req->host.empty()) {
      start.push_back(req);
    } else {
      s.waiting.push_back(req);
      StartWaiting(s, start);
    }
  }
  Launch(start);
}

void WebRequest::SetConnectionLimit(int limit) {
  if (limit < 1) throw std::out_of_range("connection limit must be at least 1");
  auto& s = S();
  std::vector<std::shared_ptr<Request>> start;
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.limit = limit;
    // A higher limit starts waiting requests now. A lower one stops none that run; new ones wait
    // until the host's count falls below it.
    StartWaiting(s, start);
  }
  Launch(start);
}

int WebRequest::ConnectionLimit() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  return s.limit;
}

int WebRequest::pending() {
  auto& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  return int(s.open.size());
}

void detail::DeliverWebResults(int frame) {
  auto& s = S();
  std::vector<std::shared_ptr<Request>> ready;
  {
    std::unique_lock<std::mutex> g(s.lock);
    // File reads of earlier frames are local and short: wait for them, so a
    // read always completes in the next frame.
    auto files_done = [&] {
      for (auto& r : s.open)
        if (r->host.empty() && r->frame < frame && !r->finished) return false;
      return true;
    };
    // Waiting releases the lock so that workers can store their results. After ten seconds the
    // frame goes on, and a slower file is left for a later call.
    s.changed.wait_for(g, std::chrono::seconds(10), files_done);
    for (auto it = s.open.begin(); it != s.open.end();) {
      // A request made in frame 5 is delivered in frame 6 at the earliest, even if it finished
      // within frame 5.
      if ((*it)->finished && (*it)->frame < frame) {
        ready.push_back(*it);
        it = s.open.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The lock is free by now, so a callback can call Get or pending without a deadlock.
  for (auto& r : ready) {
    // Taken out so the callback and what it holds end here, on the main
    // thread, whichever thread lets the request go last.
    auto done = std::move(r->done);
    r->done = nullptr;
    if (done) Guarded([&] { done(r->result); });
  }
}

}  // namespace platform::engine
