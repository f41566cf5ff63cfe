#include "kit/net/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "kit/net/CurlLibrary.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit::net {

struct HttpClient::Transfer {
  Id id = 0;
  CURL* easy = nullptr;
  Handler onDone;
  HttpRequest request;
  HttpReply reply;
  bool tooLarge = false;
  // curl's own account of a failure, which says more than its code's text.
  char detail[CURL_ERROR_SIZE] = {};
};

namespace {
// The shared client, once made.
HttpClient* madeShared = nullptr;

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpClient::Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->reply.body.size() + bytes > transfer->request.maxReplyBytes) {
    transfer->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer->reply.body.append(data, bytes);
  return bytes;
}

CURLM* asMulti(void* multi) { return static_cast<CURLM*>(multi); }

// What went wrong, in the game's words for what a game's request meets
// (curl's text for its code says "Unsupported protocol" for a reply that
// is not HTTP, and "Out of memory" for a header line it will not take),
// followed by curl's own account where it has one.
std::string failureText(CURLcode result, const char* detail, const char* codeText) {
  std::string what;
  switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY: what = "the reply was not HTTP"; break;
    case CURLE_GOT_NOTHING: what = "the server closed the connection without a reply"; break;
    case CURLE_OUT_OF_MEMORY:
      what = "the reply could not be taken in (a header line too long, or memory ran out)";
      break;
    case CURLE_COULDNT_RESOLVE_HOST: what = "the server's name could not be looked up"; break;
    case CURLE_COULDNT_CONNECT: what = "the server could not be reached"; break;
    case CURLE_OPERATION_TIMEDOUT: what = "the server did not answer in time"; break;
    default: return detail && *detail ? std::string(codeText) + " (" + detail + ")" : std::string(codeText);
  }
  return detail && *detail ? what + " (" + detail + ")" : what;
}

// Only reached once a client was made, which needs the library loaded.
const CurlLibrary& curl() { return *CurlLibrary::get(); }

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

HttpClient::HttpClient() : multi_(CurlLibrary::get() ? curl().multi_init() : nullptr) {}

HttpClient::~HttpClient() {
  if (madeShared == this) madeShared = nullptr;
  closeAll();
  if (multi_) curl().multi_cleanup(asMulti(multi_));
}

HttpClient& HttpClient::shared() {
  static HttpClient client;
  madeShared = &client;
  return client;
}

void HttpClient::pumpShared() {
  if (madeShared) madeShared->pump();
}

bool HttpClient::sharedMade() { return madeShared != nullptr; }

HttpClient::Id HttpClient::start(const HttpRequest& request, Handler onDone) {
  if (!isHttpUrl(request.url)) runtime::throwText("Not an http or https address: " + request.url);
  if (request.method != "GET" && request.method != "POST")
    runtime::throwText("Unsupported HTTP method: " + request.method);
  if (!multi_)
    runtime::throwText("The HTTP client could not start" +
                       (CurlLibrary::problem().empty() ? std::string() : ": " + CurlLibrary::problem()));
  const bool room = transfers_.size() < maxInFlight_;
  if (!room && waiting_.size() >= maxWaiting_) return 0;

  auto transfer = std::make_unique<Transfer>();
  transfer->id = nextId_++;
  transfer->onDone = std::move(onDone);
  transfer->request = request;
  transfer->reply.url = request.url;
  const Id id = transfer->id;
  // Only a request that could run now and cannot is an error of the call;
  // one that waits learns of it through its reply.
  if (room && waiting_.empty()) {
    if (!launch(*transfer)) runtime::throwText("The HTTP client could not start a transfer");
    transfers_.push_back(std::move(transfer));
  } else {
    waiting_.push_back(std::move(transfer));
    startWaiting();
  }
  return id;
}

bool HttpClient::launch(Transfer& transfer) {
  CURL* easy = curl().easy_init();
  if (!easy) return false;
  const HttpRequest& request = transfer.request;
  curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A transfer closed while its host name is looked up leaves the lookup's
  // thread to finish alone instead of waiting for it: with a name server
  // that never answers, closing the game (or a request) would otherwise wait
  // the resolver's whole timeout.
  curl().easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, request.timeoutMs));
  curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.detail);
  if (request.method == "POST") {
    // The request keeps the body alive for curl while the transfer runs.
    if (!transfer.request.body) transfer.request.body.emplace();
    const std::string& body = *transfer.request.body;
    curl().easy_setopt(easy, CURLOPT_POST, 1L);
    curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl().easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  } else {
    curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  if (curl().multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
    curl().easy_cleanup(easy);
    return false;
  }
  transfer.easy = easy;
  return true;
}

void HttpClient::startWaiting() {
  while (!waiting_.empty() && transfers_.size() < maxInFlight_) {
    auto transfer = std::move(waiting_.front());
    waiting_.pop_front();
    if (launch(*transfer)) {
      transfers_.push_back(std::move(transfer));
      continue;
    }
    // Curl refused it: the handler hears of it at the next delivery.
    transfer->reply.error = "the HTTP client could not start the transfer";
    delivering_.push_back(std::move(transfer));
  }
}

HttpClient::Transfer* HttpClient::find(Id id) const {
  for (const auto* list : {&transfers_, &delivering_})
    for (const auto& t : *list)
      if (t->id == id) return t.get();
  for (const auto& t : waiting_)
    if (t->id == id) return t.get();
  return nullptr;
}

void HttpClient::close(Id id) {
  auto running = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
  if (running != transfers_.end()) {
    curl().multi_remove_handle(asMulti(multi_), (*running)->easy);
    curl().easy_cleanup((*running)->easy);
    transfers_.erase(running);
    startWaiting();
    return;
  }
  auto waiting = std::find_if(waiting_.begin(), waiting_.end(), [id](const auto& t) { return t->id == id; });
  if (waiting != waiting_.end()) {
    waiting_.erase(waiting);
    return;
  }
  // Finished, its handler not called yet: it never will be.
  for (auto& t : delivering_)
    if (t->id == id) t->onDone = nullptr;
}

void HttpClient::closeAll() {
  waiting_.clear();
  for (auto& t : delivering_) t->onDone = nullptr;
  while (!transfers_.empty()) close(transfers_.back()->id);
}

bool HttpClient::setHandler(Id id, Handler onDone) {
  Transfer* transfer = find(id);
  if (!transfer) return false;
  transfer->onDone = std::move(onDone);
  return true;
}

bool HttpClient::isPending(Id id) const {
  auto holds = [id](const auto& list) {
    return std::any_of(list.begin(), list.end(), [id](const auto& t) { return t->id == id; });
  };
  if (holds(transfers_) || holds(waiting_)) return true;
  // A finished one, until its handler is taken to be called.
  return std::any_of(delivering_.begin(), delivering_.end(), [id](const auto& t) { return t->id == id && t->onDone; });
}

size_t HttpClient::inFlight() const { return transfers_.size(); }

size_t HttpClient::waiting() const { return waiting_.size(); }

void HttpClient::pump() {
  // A handler that pumps again would free the replies being delivered.
  if (!multi_ || pumping_) return;
  pumping_ = true;
  // However the pump ends, the replies delivered leave and the next pump
  // may run; an error that leaves it keeps the others for the next.
  size_t delivered = 0;
  struct EndOfDelivery {
    HttpClient& client;
    const size_t& delivered;
    ~EndOfDelivery() {
      client.delivering_.erase(client.delivering_.begin(), client.delivering_.begin() + static_cast<long>(delivered));
      client.pumping_ = false;
    }
  } endOfDelivery{*this, delivered};
  startWaiting();
  if (!transfers_.empty()) {
    int running = 0;
    curl().multi_perform(asMulti(multi_), &running);
  }
  // Finished transfers leave the table before any handler runs, so that a
  // handler may start or close requests freely.
  int queued = 0;
  while (CURLMsg* message = curl().multi_info_read(asMulti(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    auto at = std::find_if(transfers_.begin(), transfers_.end(), [easy](const auto& t) { return t->easy == easy; });
    if (at == transfers_.end()) continue;
    auto transfer = std::move(*at);
    transfers_.erase(at);
    curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer->reply.status);
    if (transfer->tooLarge)
      transfer->reply.error = "reply larger than " + std::to_string(transfer->request.maxReplyBytes) + " bytes";
    else if (result != CURLE_OK)
      transfer->reply.error = failureText(result, transfer->detail, curl().easy_strerror(result));
    curl().multi_remove_handle(asMulti(multi_), easy);
    curl().easy_cleanup(easy);
    transfer->easy = nullptr;
    delivering_.push_back(std::move(transfer));
  }
  // The places freed go to the waiting requests before any handler runs.
  startWaiting();
  // Each handler is taken out of its transfer before it runs: one that
  // closes or re-handles requests (its own among them) changes only what
  // has not run yet. A failing handler ends its own delivery only.
  while (delivered < delivering_.size()) {
    Transfer& transfer = *delivering_[delivered++];
    Handler onDone = std::move(transfer.onDone);
    transfer.onDone = nullptr;
    if (!onDone) continue;
    try {
      onDone(transfer.reply);
    } catch (const runtime::Error& e) {
      runtime::trace(runtime::Dynamic("Error in a web request's listener: " + e.value().toString()));
    }
  }
}

}  // namespace kit::net
