#include "platform/desktop/signed_storage.h"

#include "engine/core/log.h"
#include "platform/desktop/curl_support.h"
#include "platform/net/address.h"
#include "platform/net/request_signing.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

namespace platform::desktop {
namespace {

struct Call {
  CURL* handle = nullptr;
  std::FILE* file = nullptr;
  std::string path, partPath, errorBody, writeError;
  const std::atomic<int>* generation = nullptr;
  int startGeneration = 0;
  bool Cancelled() const { return generation->load() != startGeneration; }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* call = static_cast<Call*>(user);
  size_t bytes = size * count;
  long status = 0;
  curl_easy_getinfo(call->handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) {
    if (call->errorBody.size() < 16384) call->errorBody.append(data, std::min<size_t>(bytes, 16384));
    return bytes;
  }
  if (!call->file) {
    call->file = std::fopen(call->partPath.c_str(), "wb");
    if (!call->file) {
      call->writeError = "cannot write " + call->path;
      return CURL_WRITEFUNC_ERROR;
    }
  }
  if (std::fwrite(data, 1, bytes, call->file) != bytes) {
    call->writeError = "cannot write " + call->path;
    return CURL_WRITEFUNC_ERROR;
  }
  return bytes;
}

int OnTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Call*>(user)->Cancelled() ? 1 : 0;
}

// The store's error code from its XML error body ("NoSuchKey", "SignatureDoesNotMatch").
std::string ErrorCode(const std::string& body) {
  static const std::regex code("<Code>([A-Za-z0-9]+)</Code>");
  std::smatch match;
  return std::regex_search(body, match, code) ? match[1].str() : std::string();
}

// The host part of the endpoint ("127.0.0.1:8080"), as the Host header carries it.
std::string HostOf(const std::string& endpoint) {
  auto start = endpoint.find("//");
  start = start == std::string::npos ? 0 : start + 2;
  auto end = endpoint.find('/', start);
  return endpoint.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string PathOf(const std::string& endpoint) {
  auto start = endpoint.find("//");
  start = start == std::string::npos ? 0 : start + 2;
  auto slash = endpoint.find('/', start);
  std::string path = slash == std::string::npos ? "" : endpoint.substr(slash);
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

SignedStorage::SignedStorage(StorageSettings settings) : settings_(std::move(settings)) { EnsureCurl(); }

StorageResult SignedStorage::GetObject(const std::string& bucket, const std::string& key,
                                       const std::string& filePath) {
  StorageResult result;
  if (!IsWebAddress(settings_.endpoint)) {
    result.error = settings_.endpoint.empty() ? "object storage is not configured"
                                              : "the object-storage endpoint is not an http or https address";
    return result;
  }
  if (bucket.empty() || key.empty()) {
    result.error = "no bucket or object key given";
    return result;
  }
  std::string objectPath =
      PathOf(settings_.endpoint) + "/" + PercentEncode(bucket, false) + "/" + PercentEncode(key, true);
  std::string host = HostOf(settings_.endpoint);
  auto hostEnd = settings_.endpoint.find('/', settings_.endpoint.find("//") + 2);
  std::string url = settings_.endpoint.substr(0, hostEnd) + objectPath;

  // The request carries the real time: the store compares it with its own clock.
  std::string time = SigningTime(std::chrono::system_clock::now());
  std::map<std::string, std::string> signedHeaders{
      {"host", host},
      {"x-amz-content-sha256", std::string(kEmptyPayloadSha256)},
      {"x-amz-date", time},
  };
  SigningKey signingKey{settings_.keyId, settings_.keySecret, settings_.region};
  std::string signature = SignRequest(
      signingKey, time, CanonicalRequest("GET", objectPath, "", signedHeaders, kEmptyPayloadSha256));

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : signedHeaders)
    if (name != "host") headers = curl_slist_append(headers, (name + ": " + value).c_str());
  headers = curl_slist_append(
      headers, ("Authorization: " + AuthorizationHeader(signingKey, time, signedHeaders, signature)).c_str());

  Call call;
  call.handle = curl_easy_init();
  call.path = filePath;
  call.partPath = filePath + ".part";
  call.generation = &cancelGeneration_;
  call.startGeneration = cancelGeneration_;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(call.handle, CURLOPT_URL, url.c_str());
  ApplyCommonOptions(call.handle, settings_.timeoutSeconds);
  // A redirect would carry the signature to another address, which the store never asks for.
  curl_easy_setopt(call.handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(call.handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(call.handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(call.handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(call.handle, CURLOPT_WRITEDATA, &call);
  curl_easy_setopt(call.handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(call.handle, CURLOPT_XFERINFOFUNCTION, OnTick);
  curl_easy_setopt(call.handle, CURLOPT_XFERINFODATA, &call);

  CURLcode code = curl_easy_perform(call.handle);
  long status = 0;
  curl_easy_getinfo(call.handle, CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int>(status);
  HttpOutcome outcome = ClassifyTransfer(code, status, call.Cancelled());
  bool closed = !call.file || std::fclose(call.file) == 0;
  std::error_code ec;
  if (outcome == HttpOutcome::Success && closed) {
    if (!call.file) {
      if (std::FILE* empty = std::fopen(call.partPath.c_str(), "wb")) std::fclose(empty);
    }  // an empty object
    std::filesystem::rename(call.partPath, filePath, ec);
    if (ec)
      result.error = "cannot write " + filePath + ": " + ec.message();
    else
      result.ok = true;
  } else if (outcome == HttpOutcome::HttpError) {
    auto storeCode = ErrorCode(call.errorBody);
    result.error =
        "the store answered " + std::to_string(status) + (storeCode.empty() ? "" : " " + storeCode);
  } else if (!closed || !call.writeError.empty()) {
    result.error = call.writeError.empty() ? "cannot write " + filePath : call.writeError;
  } else if (outcome == HttpOutcome::Cancelled) {
    result.error = "cancelled";
  } else {
    result.error =
        std::string(HttpOutcomeName(outcome)) + ": " + (errorText[0] ? errorText : curl_easy_strerror(code));
  }
  std::filesystem::remove(call.partPath, ec);
  curl_slist_free_all(headers);
  curl_easy_cleanup(call.handle);
  if (!result.ok) engine::Log::Warningf("object {} of bucket {} not fetched: {}", key, bucket, result.error);
  return result;
}

}  // namespace platform::desktop

namespace platform {

std::unique_ptr<ObjectStorage> ObjectStorage::Make(const StorageSettings& settings) {
  return std::make_unique<desktop::SignedStorage>(settings);
}

}  // namespace platform
