// The art album's window with its pages of thumbnails, and the full-screen picture viewer.
#pragma once

#include "scenes/kit/builder.h"

class ArtAlbumWindow;
class MainUI;

namespace scenes {

ArtAlbumWindow& BuildArtAlbumWindow(const Node& canvas, MainUI& hub);

}  // namespace scenes
