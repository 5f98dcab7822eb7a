/*
 * Runs a download as a chain of callbacks: Start fetches the archive, Unpack hands it to the
 * global manager's extraction routine, and Succeed or AskAgain puts the closing question into the
 * window. Retrying leads from AskAgain back to Start with the same job. The window is held weakly
 * throughout, and a step that finds it gone ends the chain without a further question.
 */
#include "app/downloads/download_flow.h"

#include "app/shell/global_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/widgets/text.h"
#include "platform/net/address.h"
#include "platform/net/http.h"
#include "ui/localisation/localization_manager.h"
#include "ui/windows/download_window.h"

#include <memory>

namespace Aerivale {
namespace {

constexpr int kUnpackSlice = 262144;

using SharedJob = std::shared_ptr<const DownloadJob>;

// Declared ahead because AskAgain and Start reach each other. The job is shared and const, so
// callbacks of repeated attempts read the same data however long they live.
void Start(engine::Weak<DownloadWindow> window, SharedJob job);

// Every failure ends here; the next attempt repeats the whole download.
void AskAgain(engine::Weak<DownloadWindow> window, SharedJob job) {
  if (!window) return;
  window->SetButtonName(LocalizationManager::GetValue("Redownload"), LocalizationManager::GetValue("Back"));
  window->SetControlDisplay(
      LocalizationManager::GetValue(job->retryKey), [window, job] { Start(window, job); },
      [window] {
        if (window) window->CloseWindow();
      });
}

void Succeed(engine::Weak<DownloadWindow> window, SharedJob job) {
  if (!window) return;
  window->SetButtonName(LocalizationManager::GetValue("Confirm"), "");
  window->SetControlDisplay(
      LocalizationManager::GetValue(job->successKey),
      [window, job] {
        // The window may already be gone when this runs, but the job's own callback is still
        // called.
        if (window) window->CloseWindow();
        job->onConfirmed();
      },
      nullptr);
}

// Relies on the caller having just checked the window. Without a global manager nothing can run
// the routine, so that counts as a failure and offers the retry.
void Unpack(engine::Weak<DownloadWindow> window, SharedJob job, std::string archive) {
  auto* manager = GlobalManager::Instance();
  if (!manager) return AskAgain(window, job);
  if (auto* line = window->progressText.Get()) line->text = LocalizationManager::GetValue("Extracting");
  manager->StartRoutine(manager->ExtractZipFile(
      std::move(archive), job->targetFolder,
      [window, job](bool placed) {
        if (placed)
          Succeed(window, job);
        else
          AskAgain(window, job);
      },
      kUnpackSlice));
}

void Start(engine::Weak<DownloadWindow> window, SharedJob job) {
  if (!window) return;
  // A retry comes through here too, so the figure and bar of the failed attempt are wiped.
  window->SetProgressDisplay("0%", 0);
  platform::Http::Instance().Get(
      job->address,
      [window](const platform::HttpProgress& progress) {
        if (!window) return;
        // A negative fraction means the total size is unknown; the bar then stays at 0 while the
        // figure counts megabytes.
        const double fraction = progress.Fraction();
        window->UpdateProgressDisplay(ProgressFigure(progress),
                                      fraction < 0 ? 0.0f : static_cast<float>(fraction));
      },
      [window, job](const platform::HttpResponse& response) {
        if (!window) return;
        if (response.Succeeded()) return Unpack(window, job, response.body);
        if (response.outcome == platform::HttpOutcome::HttpError) {
          engine::Log::Warningf(
              "Request finished Successfully, but the server sent an error. Status Code: {}-{} Message: {}",
              response.status, response.statusText, response.body);
        } else {
          // The address goes through RedactAddress before it is logged.
          engine::Log::Warningf("The download from {} ended: {} {}", platform::RedactAddress(job->address),
                                platform::HttpOutcomeName(response.outcome), response.error);
        }
        AskAgain(window, job);
      });
}

}  // namespace

void RunDownload(engine::Weak<DownloadWindow> window, DownloadJob job) {
  Start(std::move(window), std::make_shared<const DownloadJob>(std::move(job)));
}

std::string ProgressFigure(const platform::HttpProgress& progress) {
  const double fraction = progress.Fraction();
  // A fraction of 0.125 gives "12.5 %"; a value that cannot be formatted gives an empty figure.
  if (fraction >= 0) return engine::FormatFloat(static_cast<float>(fraction), "P1").value_or("");
  // For example, 3,355,443 bytes divided by 1,048,576 give "3.2 MB".
  const double megabytes = static_cast<double>(progress.received) / (1024.0 * 1024.0);
  return engine::FormatDouble(megabytes, "F1").value_or("") + " MB";
}

// "a/" with "/b" drops one slash and "a" with "b" gains one, both giving "a/b"; "a/" with "b" is
// joined unchanged. When either side is empty the other is returned as it stands, with no slash
// added.
std::string JoinAddress(const std::string& base, const std::string& path) {
  if (base.empty() || path.empty()) return base + path;
  const bool baseSlash = base.back() == '/', pathSlash = path.front() == '/';
  if (baseSlash && pathSlash) return base + path.substr(1);
  if (!baseSlash && !pathSlash) return base + "/" + path;
  return base + path;
}

}  // namespace Aerivale
