// The publisher's file service: form posts to its API host, signed with the publisher's game id
// and signing code from the configuration. The game's cloud goes through the publisher's archive
// instead; this is the service's other door, kept working for the publisher's tools.
//
// The service answers as the publisher's other services do: {"code": 1, "msg": ..., "data": ...},
// where code 1 is success and the data of getFile holds the stored save's address ("url").
#include "app/cloud/cloud_save_manager.h"
#include "app/save/game_save.h"
#include "app/shell/global_manager.h"
#include "engine/core/log.h"
#include "platform/net/digest.h"
#include "platform/net/http.h"
#include "platform/net/json.h"

#include <algorithm>
#include <cctype>

namespace Aerivale {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string AddressOf(const char* path) { return GlobalManager::Configuration().publisherAddress + path; }

// The address of the stored save in an accepted getFile answer; none for any other answer.
std::optional<std::string> SaveAddressOf(const platform::HttpResponse& response) {
  if (!response.Succeeded()) return std::nullopt;
  auto reply = platform::ParseJson(response.body);
  if (!reply || !reply->is_object()) return std::nullopt;
  auto code = reply->find("code");
  if (code == reply->end() || !code->is_number_integer() || code->get<int64_t>() != 1) return std::nullopt;
  auto data = reply->find("data");
  if (data == reply->end() || !data->is_object()) return std::nullopt;
  auto url = data->find("url");
  if (url == data->end() || !url->is_string()) return std::nullopt;
  return url->get<std::string>();
}

}  // namespace

std::string CloudSaveManager::Md5Sum(std::string_view strToEncrypt) { return platform::Md5Hex(strToEncrypt); }

std::string CloudSaveManager::FileServiceSign(const std::string& gameId, const std::string& userCode,
                                              const std::string& signingCode) {
  return Lower(Md5Sum("gameId=" + gameId + "userCode" + userCode + signingCode));
}

void CloudSaveManager::AuthenticateSaveDataZendo(const std::string& userCode, engine::Action onAuthFailed,
                                                 OnAuthSuccess onAuthSuccess) {
  const auto& config = GlobalManager::Configuration();
  platform::Http::FormFields fields = {
      {"gameId", config.publisherGameId},
      {"userCode", userCode},
      {"sign", FileServiceSign(config.publisherGameId, userCode, config.publisherSigningCode)}};
  platform::Http::Instance().PostForm(
      AddressOf(kGetFilePath), std::move(fields),
      [onAuthFailed, onAuthSuccess](const platform::HttpResponse& response) {
        if (auto address = SaveAddressOf(response)) {
          onAuthSuccess(*address);
          return;
        }
        engine::Log::Errorf("The publisher's file service refused the authentication ({}, status {}).",
                            platform::HttpOutcomeName(response.outcome), response.status);
        onAuthFailed();
      });
}

void CloudSaveManager::UploadSaveDataZendo(const GameSave& save, const std::string& userCode) {
  auto file = save.ToUTF8Encoding();
  if (!file) {
    engine::Log::Error("The save cannot be sent to the publisher's file service: " + file.Error());
    return;
  }
  const auto& config = GlobalManager::Configuration();
  platform::Http::FormFields fields = {
      {"gameId", config.publisherGameId},
      {"userCode", userCode},
      {"file", std::move(file.Value())},
      {"sign", FileServiceSign(config.publisherGameId, userCode, config.publisherSigningCode)}};
  platform::Http::Instance().PostForm(AddressOf(kSaveFilePath), std::move(fields),
                                      [](const platform::HttpResponse&) {});
}

void CloudSaveManager::OnZendoAuthSuccess(const std::string& saveUrl) {
  engine::Weak<CloudSaveManager> weak(this);
  platform::Http::Instance().Get(saveUrl, nullptr, [weak](const platform::HttpResponse& response) {
    if (!weak) return;
    if (!response.Succeeded()) {
      engine::Log::Errorf("The stored save could not be fetched ({}, status {}).",
                          platform::HttpOutcomeName(response.outcome), response.status);
      weak->Retrieved(nullptr);
      return;
    }
    auto save = GameSave::FromUTF8String(response.body);
    if (!save) engine::Log::Error("The stored save cannot be read: " + save.Error());
    weak->Retrieved(save ? save.Value() : nullptr);
  });
}

}  // namespace Aerivale
