#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/art/sprite_description.h"
#include "engine/art/sprite_painter.h"
#include "engine/core/engine_system.h"
#include "engine/render/texture.h"

namespace engine {

class Engine;

// Every picture of the game by name. Sprites are described in assets/art/*.json (see
// ParseArtFile; assets/art/palette.json is read first), painted with cairo on first use and
// kept; a PNG at assets/art/png/NAME.png takes the place of a description.
//
// Textures: the renderer hands its TextureFactory over with SetTextureFactory. Until then (and
// in headless runs) sprites keep their pixels in memory only and carry TextureRef id 0 with
// the picture's size.
//
// Words in pictures: a quoted text of an icon path that starts with '@' ("@grade_good") is a
// text key, painted in the words the text source gives for it, so a picture that shows words
// is painted in the game's language. Without a source the key is painted as written.
class SpriteLibrary : public EngineSystem {
 public:
  explicit SpriteLibrary(Engine& engine);
  ~SpriteLibrary() override;

  // The current engine's library (created on first use).
  static SpriteLibrary& Of();

  // Uploads every sprite painted so far and those painted later through `factory`; null drops
  // the textures (without destroying them: the factory's owner is going away).
  // WARNING: the factory must outlive the library or be unset first.
  void SetTextureFactory(TextureFactory* factory);

  // The words of text keys (see above). Pictures already painted with keys are painted again
  // in place (their Sprite pointers stay valid), so the source may be set at any time.
  using TextSource = std::function<std::string(std::string_view key)>;
  void SetTextSource(TextSource source);

  // The sprite named `name`, painted now if needed. Never null: an unknown name logs one
  // diagnostic line (once per name) and returns the fallback picture, named "missing".
  // The pointer stays valid for the life of the library.
  const Sprite* Get(std::string_view name);
  // True when `name` has a description or a PNG (nothing is painted).
  bool Has(std::string_view name);
  // True when `name` has been painted (or read) already.
  bool Painted(std::string_view name) const;
  // The sprite's straight RGBA pixels (painting it if needed); null for unknown names.
  const std::vector<std::uint8_t>* Pixels(std::string_view name, int* width, int* height);
  // Every described name, sorted (PNG-only pictures not included).
  std::vector<std::string> Names();
  // Every text key a description names, with the file and sprite naming it, sorted.
  struct NamedKey {
    std::string file, sprite, key;
  };
  std::vector<NamedKey> TextKeys();
  // Errors met while reading the art files and painting (also logged once each).
  const std::vector<std::string>& errors();

  void OnShutdown() override;

 private:
  struct Entry {
    Sprite sprite;
    PixelImage pixels;
  };

  void EnsureLoaded();
  void LoadFile(const std::filesystem::path& file);
  Entry* Build(const std::string& name);
  Entry& Store(const std::string& name, PixelImage pixels, const float border[4]);
  std::unique_ptr<Entry> MakeEntry(const std::string& name, PixelImage pixels,
                                   const float border[4]);
  PixelImage Paint(const SpriteDescription& description);
  void Upload(Entry& entry);
  void ReportErrors(std::vector<std::string> errors);

  std::filesystem::path artDir_;
  TextureFactory* factory_ = nullptr;
  bool loaded_ = false;
  Palette palette_;
  std::unordered_map<std::string, SpriteDescription> descriptions_;
  std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
  std::unordered_set<std::string> reportedUnknown_;
  std::vector<std::string> errors_;
  std::unique_ptr<Entry> fallback_;
  TextSource textSource_;
};

}  // namespace engine
