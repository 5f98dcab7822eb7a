// The one way every download of the game runs in the shared download window: the progress while
// the archive arrives, its unpacking a slice per frame, then the window's question: done, or the
// choice to try again from the start. Each kind of download gives only its address, the folder
// its archive unpacks into and the words of its two endings.
//
//   RunDownload(window, {.address = url, .targetFolder = folder, .successKey = "Download_Succeed",
//                        .retryKey = "Redownload_Hint2", .onConfirmed = [] { ... }});
#pragma once

#include "engine/core/callback.h"
#include "engine/core/weak.h"

#include <string>

class DownloadWindow;

namespace platform {
struct HttpProgress;
}

namespace Aerivale {

struct DownloadJob {
  std::string address;       // where the archive is fetched from
  std::string targetFolder;  // where its files go
  std::string successKey;    // the text of the question once everything is in place
  std::string retryKey;      // the text of the question after a failure
  // Runs when the player confirms the success, after the window has been told to close.
  engine::Action onConfirmed;
};

// Starts the download in the window, which the caller has opened; nothing happens without one.
void RunDownload(engine::Weak<DownloadWindow> window, DownloadJob job);

// The progress line's figure: the share received with one decimal ("12.5 %"), or, while the
// server has not said how much it sends, the amount received so far ("3.2 MB").
std::string ProgressFigure(const platform::HttpProgress& progress);

// A base address and a path joined with exactly one "/" between them.
std::string JoinAddress(const std::string& base, const std::string& path);

}  // namespace Aerivale
