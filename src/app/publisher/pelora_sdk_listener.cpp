/*
 * Turns the host's named JSON messages into typed calls on the game's listener. ReceiveMessage
 * looks the name up in a fixed table, whose function calls the entry taking the raw text; that
 * entry reads the text into a record and calls the overload of the same name that the concrete
 * listener implements. The reading helpers are lenient: a broken text or a missing member gives
 * empty values instead of an error, so a known message still reaches its handler. No state is kept
 * between messages, and the whole path runs inside the ReceiveMessage call.
 */
#include "app/publisher/pelora_sdk_listener.h"

#include "engine/core/log.h"
#include "platform/net/json.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace pelorasdk {
namespace {

using nlohmann::json;

// The message as an object; anything else reads as an object without members, so that every
// field takes its empty value and the handler still runs.
json ReadObject(const std::string& jsonMsg) {
  auto parsed = platform::ParseJson(jsonMsg);
  // The result is tested before it is looked into, since a failed parse leaves nothing to read. A
  // valid text of another kind, such as [1,2] or 7, also ends here as {}.
  if (!parsed || !parsed->is_object()) return json::object();
  // The explicit move matters: *parsed is not a local variable, so a plain return would copy the
  // whole JSON tree.
  return std::move(*parsed);
}

// A member's text: a string as it stands, a number or boolean as written; missing or null: "".
std::string Text(const json& object, const char* name) {
  auto member = object.find(name);
  // Null has to be caught here, because it also counts as primitive and would come out below as
  // the text "null".
  if (member == object.end() || member->is_null()) return "";
  // Strings are taken before the dump below, which would put quotes around them and escape
  // characters inside.
  if (member->is_string()) return member->get<std::string>();
  // 7 gives "7" and true gives "true". A number is written anew from its parsed value, so 1.50
  // gives "1.5".
  if (member->is_primitive()) return member->dump();
  // Arrays and nested objects have no text here and read like a missing member.
  return "";
}

// True or false in any letter case; any other text that is not empty counts as true.
bool Flag(const json& object, const char* name) {
  // Going through Text lets a JSON boolean and a quoted one share one path: false, "false" and
  // "FALSE" all give false. The number 0 becomes the text "0" and so counts as true.
  std::string text = Text(object, name);
  if (text.empty()) return false;
  // The characters pass through unsigned char because std::tolower is undefined for negative
  // values, which a plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text != "false";
}

// A whole number that fits 32 bits, from a number or a text of digits; anything else: 0.
int32_t Integer(const json& object, const char* name) {
  auto member = object.find(name);
  if (member == object.end()) return 0;
  // A double holds both 32-bit limits exactly, so the comparisons below do not round at the edges:
  // 2147483647 is accepted and 2147483648 gives 0.
  constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
  if (member->is_number()) {
    const double value = member->get<double>();
    // The range is tested before the cast, since casting a double that does not fit is undefined.
    // The cast drops a fraction, so 17.9 gives 17.
    return std::isfinite(value) && value >= low && value <= high ? static_cast<int32_t>(value) : 0;
  }
  if (member->is_string()) {
    // A reference to the string inside the JSON object, which outlives the parse below; no copy is
    // made.
    const auto& text = member->get_ref<const std::string&>();
    int32_t value = 0;
    // from_chars takes a leading minus but no plus sign or leading blank, and reports an overflow
    // as an error: "-5" gives -5, while "+18" and " 18" give 0.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must also have used up the whole text. "18x" stops after the 8 and gives 0 rather
    // than 18; an empty text is an error and gives 0 too.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
  }
  // Null, booleans, arrays and objects end here.
  return 0;
}

// Shared by the failure entries that carry no placement. If the text cannot be read, msg is empty,
// so a handler cannot count on having a reason to show.
ErrorInfo ReadError(const std::string& jsonMsg) {
  const json object = ReadObject(jsonMsg);
  ErrorInfo info;
  info.msg = Text(object, "msg");
  return info;
}

// A video's report; a failure also carries its message and, mostly, whether the network was gone.
AdInfo ReadAd(const std::string& jsonMsg, bool withMessage, bool withDisconnected) {
  // The two switches decide which members are looked at. One that is switched off keeps the
  // record's fresh value even if the message contains it.
  const json object = ReadObject(jsonMsg);
  AdInfo info;
  info.placementId = Text(object, "placementId");
  if (withMessage) info.msg = Text(object, "msg");
  if (withDisconnected) info.isDisconnected = Flag(object, "isDisconnected");
  return info;
}

// For reports that are not failures: msg stays empty and isDisconnected stays false whatever the
// text holds.
AdInfo ReadAd(const std::string& jsonMsg) { return ReadAd(jsonMsg, false, false); }
// {"placementId":"p1","msg":"no fill","isDisconnected":"True"} gives placementId "p1", msg "no
// fill" and isDisconnected true.
AdInfo ReadAdFailure(const std::string& jsonMsg) { return ReadAd(jsonMsg, true, true); }

using Entry = void (*)(PeloraSDKListener&, const std::string&);

// Every message the host sends, by name.
const std::array<std::pair<std::string_view, Entry>, 36> kEntries = {{
    {"onInitSuccess", [](PeloraSDKListener& l, const std::string& j) { l.onInitSuccess(j); }},
    {"onInitFailure", [](PeloraSDKListener& l, const std::string& j) { l.onInitFailure(j); }},
    {"onAdInitSuccess", [](PeloraSDKListener& l, const std::string& j) { l.onAdInitSuccess(j); }},
    {"onAdInitFailure", [](PeloraSDKListener& l, const std::string& j) { l.onAdInitFailure(j); }},
    {"onLoginSuccess", [](PeloraSDKListener& l, const std::string& j) { l.onLoginSuccess(j); }},
    {"onLoginFailure", [](PeloraSDKListener& l, const std::string& j) { l.onLoginFailure(j); }},
    {"onLogoutSuccess", [](PeloraSDKListener& l, const std::string& j) { l.onLogoutSuccess(j); }},
    {"onLogoutFailure", [](PeloraSDKListener& l, const std::string& j) { l.onLogoutFailure(j); }},
    {"onExitGame", [](PeloraSDKListener& l, const std::string& j) { l.onExitGame(j); }},
    {"onContinueGame", [](PeloraSDKListener& l, const std::string& j) { l.onContinueGame(j); }},
    {"onSubmitRoleInfoSuccess",
     [](PeloraSDKListener& l, const std::string& j) { l.onSubmitRoleInfoSuccess(j); }},
    {"onSubmitRoleInfoFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onSubmitRoleInfoFailure(j); }},
    {"onOpenUserCenterSuccess",
     [](PeloraSDKListener& l, const std::string& j) { l.onOpenUserCenterSuccess(j); }},
    {"onOpenUserCenterFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onOpenUserCenterFailure(j); }},
    {"onCloseUserCenter", [](PeloraSDKListener& l, const std::string& j) { l.onCloseUserCenter(j); }},
    {"onRewardedAdStartPlay", [](PeloraSDKListener& l, const std::string& j) { l.onRewardedAdStartPlay(j); }},
    {"onRewardedAdEndPlay", [](PeloraSDKListener& l, const std::string& j) { l.onRewardedAdEndPlay(j); }},
    {"onRewardedAdPlayFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onRewardedAdPlayFailure(j); }},
    {"onRewardedAdClicked", [](PeloraSDKListener& l, const std::string& j) { l.onRewardedAdClicked(j); }},
    {"onRewardedAdReward", [](PeloraSDKListener& l, const std::string& j) { l.onRewardedAdReward(j); }},
    {"onRewardedAdClosed", [](PeloraSDKListener& l, const std::string& j) { l.onRewardedAdClosed(j); }},
    {"onInterstitialAdStardPlay",
     [](PeloraSDKListener& l, const std::string& j) { l.onInterstitialAdStardPlay(j); }},
    {"onInterstitialAdEndPlay",
     [](PeloraSDKListener& l, const std::string& j) { l.onInterstitialAdEndPlay(j); }},
    {"onInterstitialAdPlayFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onInterstitialAdPlayFailure(j); }},
    {"onInterstitialAdShow", [](PeloraSDKListener& l, const std::string& j) { l.onInterstitialAdShow(j); }},
    {"onInterstitialAdShowFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onInterstitialAdShowFailure(j); }},
    {"onInterstitialAdClicked",
     [](PeloraSDKListener& l, const std::string& j) { l.onInterstitialAdClicked(j); }},
    {"onInterstitialAdClosed",
     [](PeloraSDKListener& l, const std::string& j) { l.onInterstitialAdClosed(j); }},
    {"onGetRealNameStatusSuccess",
     [](PeloraSDKListener& l, const std::string& j) { l.onGetRealNameStatusSuccess(j); }},
    {"onGetRealNameStatusFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onGetRealNameStatusFailure(j); }},
    {"onUploadArchivesFileSuccess",
     [](PeloraSDKListener& l, const std::string& j) { l.onUploadArchivesFileSuccess(j); }},
    {"onUploadArchivesFileFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onUploadArchivesFileFailure(j); }},
    {"onDownloadArchivesFileSuccess",
     [](PeloraSDKListener& l, const std::string& j) { l.onDownloadArchivesFileSuccess(j); }},
    {"onDownloadArchivesFileFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onDownloadArchivesFileFailure(j); }},
    {"onSubmitGameProgressPointSuccess",
     [](PeloraSDKListener& l, const std::string& j) { l.onSubmitGameProgressPointSuccess(j); }},
    {"onSubmitGameProgressPointFailure",
     [](PeloraSDKListener& l, const std::string& j) { l.onSubmitGameProgressPointFailure(j); }},
}};

}  // namespace

void PeloraSDKListener::ReceiveMessage(const std::string& message, const std::string& jsonMsg) {
  // The match is exact, including letter case. The table's declared size must equal its number of
  // rows: a row too many does not compile, while a size too large would leave a row with an empty
  // name and a null function, which an empty message name would then find and call.
  auto entry =
      std::find_if(kEntries.begin(), kEntries.end(), [&](const auto& e) { return e.first == message; });
  if (entry == kEntries.end()) {
    // Only the name is logged, not the JSON text, which could hold a login token.
    engine::Log::Warningf("The publisher sent a message the game does not know: {}", message);
    return;
  }
  // The handler has finished when this returns, so the text needs to live no longer than this
  // call.
  entry->second(*this, jsonMsg);
}

// ---- messages without members: the text is not read ----------------------------------------------

void PeloraSDKListener::onInitSuccess(const std::string&) { onInitSuccess(); }
// The call without arguments picks the virtual handler, not this entry again. The same holds for
// the other entries in this group.
void PeloraSDKListener::onAdInitSuccess(const std::string&) { onAdInitSuccess(); }
void PeloraSDKListener::onLogoutSuccess(const std::string&) { onLogoutSuccess(); }
void PeloraSDKListener::onExitGame(const std::string&) { onExitGame(); }
void PeloraSDKListener::onContinueGame(const std::string&) { onContinueGame(); }
void PeloraSDKListener::onSubmitRoleInfoSuccess(const std::string&) { onSubmitRoleInfoSuccess(); }
void PeloraSDKListener::onOpenUserCenterSuccess(const std::string&) { onOpenUserCenterSuccess(); }
void PeloraSDKListener::onCloseUserCenter(const std::string&) { onCloseUserCenter(); }
// Unlike a finished download, a finished upload brings no record, so the handler is not told which
// file it was.
void PeloraSDKListener::onUploadArchivesFileSuccess(const std::string&) { onUploadArchivesFileSuccess(); }
void PeloraSDKListener::onSubmitGameProgressPointSuccess(const std::string&) {
  onSubmitGameProgressPointSuccess();
}

// ---- failures that carry only a message ----------------------------------------------------------

void PeloraSDKListener::onInitFailure(const std::string& j) { onInitFailure(ReadError(j)); }
// The ErrorInfo argument is what selects the handler. Passing j on unread would select this same
// entry and recurse without end; that goes for the entries below that build a record as well.
void PeloraSDKListener::onAdInitFailure(const std::string& j) { onAdInitFailure(ReadError(j)); }
void PeloraSDKListener::onLoginFailure(const std::string& j) { onLoginFailure(ReadError(j)); }
void PeloraSDKListener::onLogoutFailure(const std::string& j) { onLogoutFailure(ReadError(j)); }
void PeloraSDKListener::onSubmitRoleInfoFailure(const std::string& j) {
  onSubmitRoleInfoFailure(ReadError(j));
}
void PeloraSDKListener::onOpenUserCenterFailure(const std::string& j) {
  onOpenUserCenterFailure(ReadError(j));
}
void PeloraSDKListener::onGetRealNameStatusFailure(const std::string& j) {
  onGetRealNameStatusFailure(ReadError(j));
}
void PeloraSDKListener::onUploadArchivesFileFailure(const std::string& j) {
  onUploadArchivesFileFailure(ReadError(j));
}
void PeloraSDKListener::onDownloadArchivesFileFailure(const std::string& j) {
  onDownloadArchivesFileFailure(ReadError(j));
}
void PeloraSDKListener::onSubmitGameProgressPointFailure(const std::string& j) {
  onSubmitGameProgressPointFailure(ReadError(j));
}

// ---- videos --------------------------------------------------------------------------------------

void PeloraSDKListener::onRewardedAdStartPlay(const std::string& j) { onRewardedAdStartPlay(ReadAd(j)); }
void PeloraSDKListener::onRewardedAdEndPlay(const std::string& j) { onRewardedAdEndPlay(ReadAd(j)); }
// A play failure is read with all three members, so its handler can tell a lost network from other
// causes.
void PeloraSDKListener::onRewardedAdPlayFailure(const std::string& j) {
  onRewardedAdPlayFailure(ReadAdFailure(j));
}
void PeloraSDKListener::onRewardedAdClicked(const std::string& j) { onRewardedAdClicked(ReadAd(j)); }
// The record names just the placement; what the player earns for it is up to the handler.
void PeloraSDKListener::onRewardedAdReward(const std::string& j) { onRewardedAdReward(ReadAd(j)); }
void PeloraSDKListener::onRewardedAdClosed(const std::string& j) { onRewardedAdClosed(ReadAd(j)); }
// "Stard" has to stay the same in the table, this entry and the handler, since the host's message
// name uses it.
void PeloraSDKListener::onInterstitialAdStardPlay(const std::string& j) {
  onInterstitialAdStardPlay(ReadAd(j));
}
void PeloraSDKListener::onInterstitialAdEndPlay(const std::string& j) { onInterstitialAdEndPlay(ReadAd(j)); }
void PeloraSDKListener::onInterstitialAdPlayFailure(const std::string& j) {
  onInterstitialAdPlayFailure(ReadAdFailure(j));
}
void PeloraSDKListener::onInterstitialAdShow(const std::string& j) { onInterstitialAdShow(ReadAd(j)); }
// A failure to show carries its message but never the network flag.
void PeloraSDKListener::onInterstitialAdShowFailure(const std::string& j) {
  // isDisconnected is therefore false whatever the cause, and the handler must not take that as
  // proof of a working network.
  onInterstitialAdShowFailure(ReadAd(j, true, false));
}
void PeloraSDKListener::onInterstitialAdClicked(const std::string& j) { onInterstitialAdClicked(ReadAd(j)); }
void PeloraSDKListener::onInterstitialAdClosed(const std::string& j) { onInterstitialAdClosed(ReadAd(j)); }

// ---- records of their own ------------------------------------------------------------------------

void PeloraSDKListener::onLoginSuccess(const std::string& j) {
  // The text is parsed once and the members are then read from the same object.
  // {"userId":7,"userName":"Ann"} gives userId "7" and userName "Ann", with vsign and time empty.
  const json object = ReadObject(j);
  UserInfo info;
  info.userId = Text(object, "userId");
  info.userName = Text(object, "userName");
  info.vsign = Text(object, "vsign");
  info.time = Text(object, "time");
  // Called even when the message had no userId; the handler has to check for empty texts itself.
  // The record is a local, so a listener that needs it later must copy it.
  onLoginSuccess(info);
}

void PeloraSDKListener::onGetRealNameStatusSuccess(const std::string& j) {
  const json object = ReadObject(j);
  RealNameStatusInfo info;
  // {"isReal":"True","isAdult":false,"age":"17"} gives true, false and 17.
  info.isReal = Flag(object, "isReal");
  info.isAdult = Flag(object, "isAdult");
  // A missing or unreadable age becomes 0, which the handler cannot tell from a 0 that was sent.
  info.age = Integer(object, "age");
  onGetRealNameStatusSuccess(info);
}

void PeloraSDKListener::onDownloadArchivesFileSuccess(const std::string& j) {
  const json object = ReadObject(j);
  ArchivesInfo info;
  // Both texts are taken as sent; whether a file exists at filePath is not checked here.
  info.downloadAddress = Text(object, "downloadAddress");
  info.filePath = Text(object, "filePath");
  onDownloadArchivesFileSuccess(info);
}

}  // namespace pelorasdk
