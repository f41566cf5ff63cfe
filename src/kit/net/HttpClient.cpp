#include "kit/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit::net {

struct HttpClient::Transfer {
  Id id = 0;
  CURL* easy = nullptr;
  Handler onDone;
  HttpReply reply;
  std::string body;  // kept alive for curl while the transfer runs
  size_t maxReplyBytes = 0;
  bool tooLarge = false;
};

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpClient::Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->reply.body.size() + bytes > transfer->maxReplyBytes) {
    transfer->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer->reply.body.append(data, bytes);
  return bytes;
}

CURLM* asMulti(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

bool isHttpUrl(const std::string& url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  std::string scheme = url.substr(0, schemeEnd);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return false;
  const size_t hostStart = schemeEnd + 3;
  return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

HttpClient::HttpClient() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  closeAll();
  curl_multi_cleanup(asMulti(multi_));
}

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

HttpClient::Id HttpClient::start(const HttpRequest& request, Handler onDone) {
  if (!isHttpUrl(request.url)) runtime::throwText("Not an http or https address: " + request.url);
  if (request.method != "GET" && request.method != "POST")
    runtime::throwText("Unsupported HTTP method: " + request.method);
  if (!multi_) runtime::throwText("The HTTP client could not start");
  if (transfers_.size() >= maxInFlight_) return 0;

  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (!transfer->easy) runtime::throwText("The HTTP client could not start a transfer");
  transfer->id = nextId_++;
  transfer->onDone = std::move(onDone);
  transfer->reply.url = request.url;
  transfer->maxReplyBytes = request.maxReplyBytes;
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, request.timeoutMs));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  if (request.method == "POST") {
    transfer->body = request.body.value_or(std::string());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    runtime::throwText("The HTTP client could not start a transfer");
  }
  const Id id = transfer->id;
  transfers_.push_back(std::move(transfer));
  return id;
}

void HttpClient::close(Id id) {
  auto at = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
  if (at == transfers_.end()) return;
  curl_multi_remove_handle(asMulti(multi_), (*at)->easy);
  curl_easy_cleanup((*at)->easy);
  transfers_.erase(at);
}

void HttpClient::closeAll() {
  while (!transfers_.empty()) close(transfers_.back()->id);
}

size_t HttpClient::inFlight() const { return transfers_.size(); }

void HttpClient::pump() {
  if (!multi_ || transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(asMulti(multi_), &running);
  // Finished transfers leave the table before any handler runs, so that a
  // handler may start or close requests freely.
  std::vector<std::unique_ptr<Transfer>> done;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    auto at = std::find_if(transfers_.begin(), transfers_.end(), [easy](const auto& t) { return t->easy == easy; });
    if (at == transfers_.end()) continue;
    auto transfer = std::move(*at);
    transfers_.erase(at);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer->reply.status);
    if (transfer->tooLarge)
      transfer->reply.error = "reply larger than " + std::to_string(transfer->maxReplyBytes) + " bytes";
    else if (result != CURLE_OK)
      transfer->reply.error = curl_easy_strerror(result);
    curl_multi_remove_handle(asMulti(multi_), easy);
    curl_easy_cleanup(easy);
    transfer->easy = nullptr;
    done.push_back(std::move(transfer));
  }
  // A failing handler ends its own delivery only.
  for (auto& transfer : done) {
    if (!transfer->onDone) continue;
    try {
      transfer->onDone(transfer->reply);
    } catch (const runtime::Error& e) {
      runtime::trace(runtime::Dynamic("Error in a web request's listener: " + e.value().toString()));
    }
  }
}

}  // namespace kit::net
