// The board of the memory puzzle: cutting the photo into tiles, the pairing deal, selection and
// swapping, the win test and the tutorial's hint.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/texture.h"
#include "engine/scene/object.h"
#include "framework/pools/object_pool.h"
#include "memories/memory_puzzle_window.h"
#include "memories/puzzle_piece_controller.h"

#include <algorithm>
#include <cmath>

namespace {

// The pixels of one tile of a photo, opaque: columns from the left, rows from the bottom, as the
// board counts its cells.
engine::SpriteRef CutTile(const engine::Sprite& photo, int column, int row, int width, int height) {
  const auto& texture = *photo.texture;
  const auto& pixels = texture.Pixels();
  // With a 400 by 400 photo at its texture's origin cut 4 a side, tiles are 100 by 100; column 1,
  // row 0 gives left 100 and top 400 - 100 = 300, the lowest strip of the picture.
  const int left = static_cast<int>(photo.x) + column * width;
  // The sprite's rows run down from its top; the board's cells count up from its bottom.
  const int top = static_cast<int>(photo.y + photo.height) - (row + 1) * height;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Four bytes a pixel, row after row. Nothing here checks the index against the buffer, so
      // the photo must have passed Readable first.
      const size_t from = (static_cast<size_t>(top + y) * texture.Width() + left + x) * 4;
      const size_t to = (static_cast<size_t>(y) * width + x) * 4;
      std::copy_n(pixels.begin() + static_cast<long>(from), 3, rgba.begin() + static_cast<long>(to));
      // Only the three colour bytes are copied; see-through pixels of the photo become solid in
      // the tile.
      rgba[to + 3] = 255;
    }
  }
  auto tile = engine::Texture::FromPixels(photo.name + " tile", width, height, rgba);
  return tile ? engine::Sprite::Whole(tile, photo.pixelsPerUnit) : nullptr;
}

// The photo's rectangle lies inside its texture.
bool Readable(const engine::Sprite& photo) {
  if (!photo.texture) return false;
  const auto& texture = *photo.texture;
  // The last test also demands four bytes for each pixel of the texture, the layout CutTile's
  // index arithmetic relies on.
  return photo.x >= 0 && photo.y >= 0 && photo.x + photo.width <= static_cast<float>(texture.Width()) &&
         photo.y + photo.height <= static_cast<float>(texture.Height()) &&
         texture.Pixels().size() == static_cast<size_t>(texture.Width()) * texture.Height() * 4;
}

}  // namespace

// Clears the tiles before the pool takes its objects back, and drops both selections, which would
// otherwise still point at tiles already handed back. Runs before each new board and when the
// window is destroyed.
void MemoryPuzzleWindow::ReleaseBoard() {
  for (auto& piece : puzzlePieces) {
    if (auto* tile = piece.Get()) {
      tile->Release();
      tile->GetObject().SetActive(false);
    }
  }
  puzzlePieces.clear();
  if (memoryPiecesPool) memoryPiecesPool->FreeAllObjects();
  select1.Reset();
  select2.Reset();
}

void MemoryPuzzleWindow::InitializePuzzlePieces(const engine::SpriteRef& puzzle, int tiles) {
  ReleaseBoard();
  tiles = std::clamp(tiles, kMinSize, kMaxSize);
  // The slots exist before anything can fail. A slot left empty counts as unfinished in
  // AllFinished, so a board that could not be built is never taken for a solved one.
  puzzlePieces.assign(static_cast<size_t>(tiles) * tiles, {});
  if (!puzzle || !Readable(*puzzle)) {
    engine::Log::Error("MemoryPuzzleWindow: the photo cannot be cut into tiles.");
    return;
  }
  // Whole division drops the remainder: a photo 1000 wide cut 3 a side gives tiles of 333 and
  // loses its last column of pixels. Leftover rows are lost at the top, as rows are counted from
  // the bottom.
  const int tileWidth = static_cast<int>(puzzle->width) / tiles;
  const int tileHeight = static_cast<int>(puzzle->height) / tiles;
  if (tileWidth <= 0 || tileHeight <= 0) return;
  auto* root = puzzleRoot.Get();
  const glm::vec2 board = root ? root->transform.SizeDelta() : glm::vec2(0);
  const float gaps = margin * static_cast<float>(tiles - 1);
  // The gaps come off before dividing: a board of 620 with a margin of 10 and 4 tiles a side
  // leaves 590, so each tile is 147.5.
  const glm::vec2 tileSize = (board - glm::vec2(gaps)) / static_cast<float>(tiles);
  const glm::vec2 boardOffset = -board / 2.0f;
  for (int x = 0; x < tiles; ++x) {
    for (int y = 0; y < tiles; ++y) {
      auto picture = CutTile(*puzzle, x, y, tileWidth, tileHeight);
      auto* piece = memoryPiecesPool
                        ? memoryPiecesPool->GetNextAvailableObject(false).As<PuzzlePieceController>()
                        : nullptr;
      if (!piece) continue;
      // Cells are numbered column by column: on a board of 4 a side, (2, 1) is 2 * 4 + 1 = 9.
      // SwapRandom turns the number back with 9 / 4 = 2 and 9 % 4 = 1, so the two must change
      // together.
      puzzlePieces[static_cast<size_t>(x * tiles + y)] = piece;
      piece->window = this;
      piece->GetObject().SetActive(true);
      // The current and the home cell start out equal: the board lies solved until SwapRandom
      // deals it.
      piece->Setup({x, y}, {x, y}, std::move(picture), tileSize, margin, boardOffset);
    }
  }
}

// Gives tile i the cell arrangement[i]. On a board of 2 a side, drawing 0 with 3 and then 1 with 2
// makes the arrangement 3, 2, 1, 0, so tile 0 moves to cell (1, 1).
void MemoryPuzzleWindow::SwapRandom(int tiles) {
  const int count = tiles * tiles;
  std::vector<int> arrangement(static_cast<size_t>(count));
  std::vector<int> left(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) arrangement[static_cast<size_t>(i)] = left[static_cast<size_t>(i)] = i;
  // Pairs drawn at random trade places, so that every tile but an odd one out starts away from home.
  while (!left.empty()) {
    const auto p = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
    const int first = left[p];
    left.erase(left.begin() + static_cast<long>(p));
    // An odd board runs out here: 9 tiles make four pairs, and the ninth stays at home.
    if (left.empty()) break;
    const auto q = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
    const int second = left[q];
    left.erase(left.begin() + static_cast<long>(q));
    std::swap(arrangement[static_cast<size_t>(first)], arrangement[static_cast<size_t>(second)]);
  }
  for (int i = 0; i < count && i < static_cast<int>(puzzlePieces.size()); ++i) {
    const int cell = arrangement[static_cast<size_t>(i)];
    if (auto* piece = puzzlePieces[static_cast<size_t>(i)].Get())
      piece->SetCurrentPosition({cell / tiles, cell % tiles});
  }
}

void MemoryPuzzleWindow::OnPieceClicked(PuzzlePieceController& piece) {
  if (WaitForSelect1()) {
    SelectFirst(piece);
  } else if (WaitForSelect2()) {
    SelectSecond(piece);
  }
}

void MemoryPuzzleWindow::SelectFirst(PuzzlePieceController& first) {
  // False before the deal, during a pause and after the result, so taps on tiles do nothing then.
  if (!start) return;
  select1 = &first;
  first.HighlightBorder();
}

void MemoryPuzzleWindow::SelectSecond(PuzzlePieceController& second) {
  if (!start) return;
  auto* first = select1.Get();
  if (!first) return;
  select2 = &second;
  // The swap must come before CheckWinLose below, which judges the tiles by where they now lie.
  second.Swap(*first);
  second.DehighlightBorder();
  first->DehighlightBorder();
  // Tapping the selected tile again only lets it go.
  if (first != &second) {
    --currentTurn;
    UpdateTurnText();
    CheckWinLose();
  }
  select1.Reset();
  select2.Reset();
}

bool MemoryPuzzleWindow::AllFinished() const {
  // Needed because all_of is true for an empty range, which would make a board without tiles a
  // win.
  if (puzzlePieces.empty()) return false;
  return std::all_of(puzzlePieces.begin(), puzzlePieces.end(), [](const auto& piece) {
    auto* tile = piece.Get();
    return tile && tile->Finished();
  });
}

void MemoryPuzzleWindow::DehighlighAll() {
  for (auto& piece : puzzlePieces)
    if (auto* tile = piece.Get()) tile->DehighlightBorder();
}

// Finds the tile lying in the home cell of the given one, and returns it only if that cell is more
// than one step away. From (0, 0), a home at (1, 0) gives null, while (2, 0) or the diagonal (1,
// 1), about 1.41 away, gives the tile. That tile is not at home either, as no two share a home
// cell.
PuzzlePieceController* MemoryPuzzleWindow::FindNonCompleteNonNeighbourPuzzle(
    const PuzzlePieceController& a) const {
  if (a.Finished()) return nullptr;
  for (const auto& piece : puzzlePieces) {
    auto* tile = piece.Get();
    if (!tile || tile->currentPosition != a.supposedPosition) continue;
    const glm::vec2 apart(a.supposedPosition - a.currentPosition);
    return glm::length(apart) > 1 ? tile : nullptr;
  }
  return nullptr;
}
