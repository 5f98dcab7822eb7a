// The art album: optional pictures downloaded once as the package "album1" into the downloaded
// content folder. The window shows them as pages of thumbnails over a large background picture,
// with page dots and arrows; a thumbnail opens its full picture in the gallery viewer.
//
// The package's order decides everything: a picture's thumbnail carries its name plus "_LOW",
// pages take the thumbnails in order, and a page's background is a picture whose name holds the
// 1-based number of the first position of the page's block of the package (see the album's
// content notes). Full pictures are decoded only while shown, so that the album costs the
// memory of its thumbnails alone.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/weak.h"
#include "engine/graphics/sprite.h"
#include "ui/windows/ui_window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetPackage;
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class GalleryWindow;

class ArtAlbumWindow : public UIWindow {
 public:
  // One sprite of the package: its name, and its picture once taken (thumbnails at loading,
  // full pictures when they are shown).
  struct AlbumPhoto {
    std::string name;
    engine::SpriteRef sprite;
  };

  static constexpr const char* kPackageName = "album1";
  static constexpr const char* kThumbnailMark = "_LOW";

  // ---- set in the scene ----
  engine::Weak<GalleryWindow> galleryWindow;
  engine::Weak<engine::Text> albumName;
  engine::Weak<engine::Image> previewBackground;
  engine::Weak<engine::Object> albumPageButtonRoot;
  engine::Weak<engine::Object> loadingGroup, loadedGroup;
  engine::Weak<engine::Object> lastPageButton, nextPageButton;
  engine::Weak<engine::Object> damagedHint;  // shown when the package could not be opened
  std::function<engine::Object&(engine::Object& root)> pageDotTemplate;
  std::vector<engine::Weak<engine::Button>> albumButtons;  // one page of thumbnails, in order
  engine::SpriteRef albumPageActive, albumPageInactive;

  // ---- state ----
  std::vector<engine::Weak<engine::Button>> albumPageButtons;
  std::vector<AlbumPhoto> allAlbumPhotos;  // the package's sprites in package order
  std::vector<size_t> loadedAlbumPreview;  // positions of the thumbnails in `allAlbumPhotos`
  std::vector<size_t> randomHiRes;         // positions of the page backgrounds, one a page
  std::shared_ptr<engine::AssetPackage> bundle;
  bool loaded = false;
  int currentAlbumPageIndex = 0;

  int PageCount() const;
  // Opens the album of that name (its title is the text of the name plus "_Name").
  void OpenWithData(const std::string& name);
  void ShowPage(int no);
  void LastPage();
  void NextPage();
  // Opens the viewer on the full picture at that position of the package.
  void ShowWithPictureName(size_t picture);
  // The full pictures beside one, by position; none at either end of a run of full pictures.
  void GetNextLast(size_t current, std::optional<size_t>& next, std::optional<size_t>& last) const;
  // The picture at a position, decoded from the open package when it is a full picture; none
  // when the package cannot give it.
  engine::SpriteRef PictureAt(size_t position);
  void UpdatePageDot(int page);
  void UpdateGameObject();
  void ShowLoading();
  void EndLoading();
  // Opens the package and, the first time, builds the pages from it.
  void WaitForLoading();

 protected:
  engine::Routine OnStart() override;

 private:
  static bool IsThumbnail(const std::string& name);
  void ShowEmpty();
};
