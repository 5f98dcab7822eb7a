/*
 * Turns a downloaded sprite package into pages of thumbnails and keeps the page, its dots and its
 * arrows in step. Opening the window shows the loading group and then runs WaitForLoading, which
 * opens the package on each opening but builds the lists and dots only while `loaded` is false.
 * From there on the work is done with positions in `allAlbumPhotos`: the thumbnail and background
 * lists hold such positions, and the gallery viewer is handed one and comes back with it to
 * PictureAt and GetNextLast. Closing the window unloads the package, so full pictures can be
 * decoded only between opening and closing.
 */
#include "memories/art_album_window.h"

#include "app/shell/global_manager.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "memories/gallery_window.h"
#include "platform/files/paths.h"
#include "ui/localisation/localization_manager.h"
#include "ui/localisation/localized_text.h"

#include <fmt/format.h>

#include <filesystem>

namespace {

void SetShown(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

// A thumbnail's or a dot's picture is the innermost image under its button, which keeps its
// own image for the touch.
engine::Image* Picture(engine::Object& button) {
  std::vector<engine::Image*> images;
  button.GetAllInChildren(images, true);
  return images.empty() ? nullptr : images.back();
}

}  // namespace

bool ArtAlbumWindow::IsThumbnail(const std::string& name) {
  return name.find(kThumbnailMark) != std::string::npos;
}

int ArtAlbumWindow::PageCount() const {
  // Rounds up, so that a partly filled last page still counts: 13 thumbnails on 6 buttons give (13
  // + 5) / 6 = 3 pages. Without buttons there are no pages, which also keeps the division away
  // from zero.
  const size_t perPage = albumButtons.size();
  if (perPage == 0) return 0;
  return static_cast<int>((loadedAlbumPreview.size() + perPage - 1) / perPage);
}

engine::Routine ArtAlbumWindow::OnStart() {
  co_await engine::Until(
      [] { return GlobalManager::Instance() && GlobalManager::Instance()->loadCompleted; });
  loaded = false;
  co_await engine::NextFrame();
}

void ArtAlbumWindow::OpenWithData(const std::string& name) {
  ShowLoading();
  SetLocalizedLabel(albumName.Get(), LocalizationManager::GetValue(name + "_Name"));
  // Has to be set before OpenWindow below, since it is what replaces the loading group with the
  // finished page.
  onWindowOpen = [this] {
    WaitForLoading();
    EndLoading();
  };
  OpenWindow();
  // The pictures already taken keep their own textures.
  onWindowClosed = [this] {
    if (bundle) bundle->Unload();
    bundle.reset();
  };
}

void ArtAlbumWindow::WaitForLoading() {
  const std::string path =
      platform::Paths::Join({GlobalManager::GetPersistenDataPath(), "DLCs", kPackageName});
  // Opened again even when the pages already exist, because closing the window let the package go
  // and PictureAt needs it for full pictures. The lists, thumbnails and dots of the first
  // successful loading are kept.
  bundle = engine::AssetPackage::Open(path);
  if (loaded) return;
  SetShown(damagedHint.Get(), !bundle);
  if (!bundle) {
    // A damaged download would otherwise count as the album on the device for good: it goes,
    // and the next press of the album's row offers the download again.
    engine::Log::Errorf("The art album at {} could not be opened; it is removed to be downloaded again.",
                        path);
    // With an error code the removal does not throw when the file system refuses it, so the empty
    // page below still appears.
    std::error_code error;
    std::filesystem::remove(path, error);
    ShowEmpty();
    return;
  }

  allAlbumPhotos.clear();
  loadedAlbumPreview.clear();
  randomHiRes.clear();
  const size_t perPage = albumButtons.size();
  {
    for (const auto& info : bundle->Sprites()) {
      const size_t i = allAlbumPhotos.size();
      AlbumPhoto photo{info.name, nullptr};
      if (IsThumbnail(info.name)) {
        photo.sprite = engine::AssetCache::LoadUncachedSprite(*bundle, info.name);
        loadedAlbumPreview.push_back(i);
      } else if (perPage > 0 &&
                 info.name.find(fmt::format("{:02}", i - i % perPage + 1)) != std::string::npos) {
        // Positions count thumbnails as well as full pictures. With 6 buttons, position 8 lies in
        // the block that starts at 6, so the name must contain "07" (8 - 2 + 1, padded to two
        // digits) to become a background.
        randomHiRes.push_back(i);
      }
      allAlbumPhotos.push_back(std::move(photo));
    }
  }

  albumPageButtons.clear();
  if (auto* root = albumPageButtonRoot.Get()) {
    for (const auto& child : root->Children()) engine::Destroy(child.get());
    // PageCount reads `loadedAlbumPreview`, so the dots can be made only after the loop above has
    // filled it.
    for (int page = 0; page < PageCount() && pageDotTemplate; ++page) {
      auto& dot = pageDotTemplate(*root);
      albumPageButtons.emplace_back(dot.Get<engine::Button>());
    }
  }
  loaded = true;
  if (PageCount() > 0)
    ShowPage(0);
  else
    ShowEmpty();
}

// No thumbnail to show: an empty page rather than the scene's placeholders.
void ArtAlbumWindow::ShowEmpty() {
  for (auto& button : albumButtons)
    if (button) button->GetObject().SetActive(false);
  for (auto& dot : albumPageButtons)
    if (dot) dot->GetObject().SetActive(false);
  if (auto* background = previewBackground.Get()) background->GetObject().SetActive(false);
  currentAlbumPageIndex = 0;
  UpdateGameObject();
}

engine::SpriteRef ArtAlbumWindow::PictureAt(size_t position) {
  if (position >= allAlbumPhotos.size()) return nullptr;
  auto& photo = allAlbumPhotos[position];
  if (photo.sprite) return photo.sprite;
  // A full picture is decoded for the one who shows it and let go with the last view of it.
  return bundle && bundle->IsOpen() ? engine::AssetCache::LoadUncachedSprite(*bundle, photo.name) : nullptr;
}

void ArtAlbumWindow::ShowPage(int no) {
  // Numbers outside the album are ignored rather than clamped: LastPage on page 0 asks for -1 and
  // the page stays as it is.
  if (no < 0 || no >= PageCount()) return;
  currentAlbumPageIndex = no;
  // A page without a background of its own shows the window's plain paper behind its thumbnails.
  if (auto* background = previewBackground.Get()) {
    const auto page = static_cast<size_t>(no);
    background->sprite = page < randomHiRes.size() ? PictureAt(randomHiRes[page]) : nullptr;
    background->GetObject().SetActive(background->sprite != nullptr);
  }
  const size_t perPage = albumButtons.size();
  for (size_t j = 0; j < perPage; ++j) {
    auto* button = albumButtons[j].Get();
    if (!button) continue;
    // With 6 buttons, page 2 starts at thumbnail 12, so its second button takes 13. Buttons past
    // the last thumbnail are hidden.
    const size_t k = j + static_cast<size_t>(no) * perPage;
    if (k >= loadedAlbumPreview.size()) {
      button->GetObject().SetActive(false);
      continue;
    }
    button->GetObject().SetActive(true);
    const AlbumPhoto& thumbnail = allAlbumPhotos[loadedAlbumPreview[k]];
    if (auto* image = Picture(button->GetObject())) image->sprite = thumbnail.sprite;
    // The same buttons serve all the pages; if the former listener stayed, a tap would also open
    // the picture from the page shown before.
    button->onClick.RemoveAllListeners();
    std::string full = thumbnail.name;
    // Only names that contain the mark get into `loadedAlbumPreview`, so find succeeds here; erase
    // would throw on npos. "tree_LOW" becomes "tree", which is then matched exactly, and a
    // thumbnail without such a partner is left without a listener.
    full.erase(full.find(kThumbnailMark), std::string(kThumbnailMark).size());
    for (size_t i = 0; i < allAlbumPhotos.size(); ++i) {
      if (allAlbumPhotos[i].name != full) continue;
      button->onClick.Add(*this, [this, i] { ShowWithPictureName(i); });
      break;
    }
  }
  UpdatePageDot(no);
  UpdateGameObject();
}

void ArtAlbumWindow::UpdatePageDot(int page) {
  for (size_t i = 0; i < albumPageButtons.size(); ++i) {
    auto* dot = albumPageButtons[i].Get();
    if (!dot) continue;
    const int index = static_cast<int>(i);
    dot->GetObject().SetActive(index < PageCount());
    dot->onClick.RemoveAllListeners();
    dot->onClick.Add(*this, [this, index] { ShowPage(index); });
    if (auto* image = Picture(dot->GetObject()))
      image->sprite = index == page ? albumPageActive : albumPageInactive;
  }
}

void ArtAlbumWindow::UpdateGameObject() {
  const int pages = PageCount();
  SetShown(lastPageButton.Get(), currentAlbumPageIndex > 0 && pages > 1);
  SetShown(nextPageButton.Get(), pages > 1 && currentAlbumPageIndex < pages - 1);
}

void ArtAlbumWindow::LastPage() {
  ShowPage(currentAlbumPageIndex - 1);
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("ClickMemoryLeftRightButton");
}

void ArtAlbumWindow::NextPage() {
  ShowPage(currentAlbumPageIndex + 1);
  if (auto* manager = GlobalManager::Instance()) manager->PlayAudio("ClickMemoryLeftRightButton");
}

void ArtAlbumWindow::GetNextLast(size_t current, std::optional<size_t>& next,
                                 std::optional<size_t>& last) const {
  next.reset();
  last.reset();
  // The neighbours are the nearest full pictures, passing over the thumbnails that the package
  // keeps beside each picture.
  for (size_t i = current + 1; i < allAlbumPhotos.size(); ++i) {
    if (IsThumbnail(allAlbumPhotos[i].name)) continue;
    next = i;
    break;
  }
  // The test comes before the decrement, so the unsigned counter stops at 0 instead of wrapping:
  // from 3 the loop visits 2, 1 and 0, and from 0 it visits nothing.
  for (size_t i = current; i-- > 0;) {
    if (IsThumbnail(allAlbumPhotos[i].name)) continue;
    last = i;
    break;
  }
}

void ArtAlbumWindow::ShowWithPictureName(size_t picture) {
  auto* gallery = galleryWindow.Get();
  if (!gallery) return;
  gallery->OpenWithSprite(picture, true);
  std::optional<size_t> next, last;
  // GetNextLast fills next first, while SetNextLast takes last first. Both have the same type, so
  // a swap would compile and reverse the arrows.
  GetNextLast(picture, next, last);
  gallery->SetNextLast(last, next);
}

void ArtAlbumWindow::ShowLoading() {
  SetShown(loadingGroup.Get(), true);
  SetShown(loadedGroup.Get(), false);
}

void ArtAlbumWindow::EndLoading() {
  SetShown(loadingGroup.Get(), false);
  SetShown(loadedGroup.Get(), true);
}
