/*
 * Hands out pictures by name, making each one when it is first asked for. Queries first run
 * EnsureLoaded, which reads the descriptions once; on a miss Get calls Build, which reads a PNG or
 * paints the description, and the result passes through Store, MakeEntry and Upload into entries_.
 * Entries live on the heap behind unique_ptr, so Sprite pointers given out survive growth of the
 * map. Pixels are kept after upload, so textures can be made again when the factory changes.
 */
#include "engine/art/sprite_library.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/json_limits.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// What an unknown name shows: loud enough to be noticed on screen, never a crash.
SpriteDescription FallbackDescription() {
  SpriteDescription d;
  d.name = "missing";
  d.file = "(built in)";
  d.width = d.height = 64;
  SpriteLayer body;
  body.box = {2, 2, 60, 60};
  body.radius = 10;
  body.fill.kind = FillKind::Linear;
  body.fill.stops = {{0, Color{1, 0.2f, 0.8f, 1}}, {1, Color{0.55f, 0.05f, 0.45f, 1}}};
  body.borderWidth = 4;
  body.borderColor = Color::White();
  // Path coordinates are hundredths of the box, so 30 lies at 2 + 0.3 * 60 = 20 pixels and 70 at
  // 44: a cross in the middle of the picture.
  body.path = "M 30 30 L 70 70 M 70 30 L 30 70 S 12";
  d.layers.push_back(body);
  return d;
}

// Looks for a quote directly followed by '@'. Pictures without one need no copy in Paint and no
// repainting when the text source changes.
bool NamesTextKeys(const SpriteDescription& d) {
  return std::any_of(d.layers.begin(), d.layers.end(),
                     [](const SpriteLayer& l) { return l.path.find("\"@") != std::string::npos; });
}

// `path` with every quoted text key replaced by its words. A quote in the words would end the
// text early, so it is left out.
std::string WithWords(const std::string& path, const SpriteLibrary::TextSource& source) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t open; (open = path.find("\"@", at)) != std::string::npos;) {
    // The search starts at the '@', so close is at least open + 2 and the key length cannot go
    // below zero. In T 50 50 40 "@ok" the quotes are at 11 and 15, which leaves 2 characters, the
    // key ok. Without a closing quote the rest is copied as it stands.
    const std::size_t close = path.find('"', open + 1);
    if (close == std::string::npos) break;
    out.append(path, at, open + 1 - at);
    for (char c : source(std::string_view(path).substr(open + 2, close - open - 2)))
      if (c != '"') out += c;
    // Goes on at the closing quote, not behind it, so the next append copies it.
    at = close;
  }
  out.append(path, at, std::string::npos);
  return out;
}

}  // namespace

SpriteLibrary::SpriteLibrary(Engine& engine) : artDir_(engine.options().assetsDir / "art") {}

SpriteLibrary::~SpriteLibrary() = default;

SpriteLibrary& SpriteLibrary::Of() {
  return Engine::Current().Get<SpriteLibrary>();
}

void SpriteLibrary::SetTextureFactory(TextureFactory* factory) {
  // Set before the loops because Upload reads factory_. With null, Upload only puts the references
  // back to id 0.
  factory_ = factory;
  for (auto& [name, entry] : entries_) Upload(*entry);
  if (fallback_) Upload(*fallback_);
}

// Entries are changed in place and never replaced, which keeps pointers from Get valid. The vector
// returned by Pixels also stays where it is, but its contents and data() change. The fallback is
// left out because its path has no text key.
void SpriteLibrary::SetTextSource(TextSource source) {
  textSource_ = std::move(source);
  for (auto& [name, entry] : entries_) {
    auto desc = descriptions_.find(name);
    if (desc == descriptions_.end() || !NamesTextKeys(desc->second)) continue;
    if (std::filesystem::is_regular_file(artDir_ / "png" / (name + ".png"))) continue;
    // Has to come before Upload, which overwrites the reference; the old texture could not be
    // destroyed after that.
    if (factory_ && entry->sprite.texture.id != 0) factory_->DestroyTexture(entry->sprite.texture);
    entry->pixels = Paint(desc->second);
    entry->sprite.size = {static_cast<float>(entry->pixels.width),
                          static_cast<float>(entry->pixels.height)};
    Upload(*entry);
  }
}

// Afterwards no texture is created or destroyed through the factory, and whatever the text source
// captured is released. Entries and their pixels stay.
void SpriteLibrary::OnShutdown() {
  factory_ = nullptr;
  textSource_ = nullptr;
}

const Sprite* SpriteLibrary::Get(std::string_view name) {
  EnsureLoaded();
  std::string key(name);
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second->sprite;
  if (Entry* e = Build(key)) return &e->sprite;
  // insert() reports true only the first time, which limits the warning to one per name. The name
  // gets no entry, so each later Get tries Build again and would find a PNG added meanwhile.
  if (reportedUnknown_.insert(key).second)
    Log::Warning("SpriteLibrary: unknown sprite '", key, "', showing the fallback");
  return &fallback_->sprite;
}

bool SpriteLibrary::Has(std::string_view name) {
  EnsureLoaded();
  std::string key(name);
  if (entries_.count(key) || descriptions_.count(key)) return true;
  std::error_code ec;
  return !key.empty() && std::filesystem::is_regular_file(artDir_ / "png" / (key + ".png"), ec);
}

// Does not load anything: before the first query it is simply false.
bool SpriteLibrary::Painted(std::string_view name) const {
  return entries_.count(std::string(name)) != 0;
}

const std::vector<std::uint8_t>* SpriteLibrary::Pixels(std::string_view name, int* width,
                                                       int* height) {
  // Get would answer an unknown name with the fallback, which is not in entries_, so at() below
  // would throw for it.
  if (!Has(name)) return nullptr;
  const Sprite* s = Get(name);
  const Entry& e = *entries_.at(s->name);
  if (width) *width = e.pixels.width;
  if (height) *height = e.pixels.height;
  return &e.pixels.rgba;
}

std::vector<std::string> SpriteLibrary::Names() {
  EnsureLoaded();
  std::vector<std::string> names;
  for (const auto& [name, d] : descriptions_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<SpriteLibrary::NamedKey> SpriteLibrary::TextKeys() {
  EnsureLoaded();
  std::vector<NamedKey> keys;
  for (const auto& [name, d] : descriptions_) {
    for (const SpriteLayer& layer : d.layers) {
      // Uses WithWords only to find the keys: the callback notes each one and the resulting text
      // is dropped. The list thus follows the same rules as painting.
      WithWords(layer.path, [&](std::string_view key) {
        keys.push_back({d.file, name, std::string(key)});
        return std::string();
      });
    }
  }
  std::sort(keys.begin(), keys.end(), [](const NamedKey& a, const NamedKey& b) {
    return std::tie(a.sprite, a.key) < std::tie(b.sprite, b.key);
  });
  // unique() removes only neighbours, so it relies on the sort above. A key used by two layers of
  // one sprite is listed once.
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const NamedKey& a, const NamedKey& b) {
                           return a.sprite == b.sprite && a.key == b.key;
                         }),
             keys.end());
  return keys;
}

const std::vector<std::string>& SpriteLibrary::errors() {
  EnsureLoaded();
  return errors_;
}

void SpriteLibrary::EnsureLoaded() {
  if (loaded_) return;
  // Set before the work, so loading runs once even if files are missing or bad; art files added
  // later are not picked up.
  loaded_ = true;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(artDir_, ec)) {
    if (item.path().extension() == ".json") files.push_back(item.path());
  }
  // palette.json goes first because colours are looked up while sprites are parsed. The rest go by
  // path, since a directory is listed in no fixed order and the order decides which of two sprites
  // with the same name wins.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    bool pa = a.filename() == "palette.json", pb = b.filename() == "palette.json";
    return pa != pb ? pa : a < b;
  });
  for (const auto& f : files) LoadFile(f);
  float noBorder[4] = {0, 0, 0, 0};
  std::vector<std::string> errors;
  // Kept aside from the entries: "missing" is no described name.
  fallback_ =
      MakeEntry("missing", SpritePainter::Paint(FallbackDescription(), palette_, errors), noBorder);
}

void SpriteLibrary::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto root = json_limits::Parse(text.str(), error);
  if (!root) {
    ReportErrors({file.string() + ": not valid JSON (" + error + ")"});
    return;
  }
  std::vector<SpriteDescription> sprites;
  ReportErrors(ParseArtFile(*root, file.string(), palette_, sprites));
  for (auto& d : sprites) {
    if (auto it = descriptions_.find(d.name); it != descriptions_.end()) {
      ReportErrors(
          {file.string() + ": sprite '" + d.name + "' already described in " + it->second.file});
    }
    // The later description replaces the earlier one, after the error above. d.name is still whole
    // when used as the key: the move happens only in the assignment itself.
    descriptions_[d.name] = std::move(d);
  }
}

// A PNG comes before the description, but takes its nine-slice border from it if there is one. A
// PNG that yields no width is reported and the description is used instead. Null means there is
// neither.
SpriteLibrary::Entry* SpriteLibrary::Build(const std::string& name) {
  if (name.empty()) return nullptr;
  std::error_code ec;
  auto png = artDir_ / "png" / (name + ".png");
  auto desc = descriptions_.find(name);
  if (std::filesystem::is_regular_file(png, ec)) {
    PixelImage img = SpritePainter::ReadPng(png);
    if (img.width > 0) {
      float noBorder[4] = {0, 0, 0, 0};
      return &Store(name, std::move(img),
                    desc != descriptions_.end() ? desc->second.border : noBorder);
    }
    ReportErrors({png.string() + ": cannot be read as PNG; using the description"});
  }
  if (desc == descriptions_.end()) return nullptr;
  return &Store(name, Paint(desc->second), desc->second.border);
}

PixelImage SpriteLibrary::Paint(const SpriteDescription& description) {
  std::vector<std::string> errors;
  PixelImage img;
  if (textSource_ && NamesTextKeys(description)) {
    // Works on a copy, since the stored description must keep its keys for the next text source.
    SpriteDescription worded = description;
    for (SpriteLayer& layer : worded.layers) layer.path = WithWords(layer.path, textSource_);
    img = SpritePainter::Paint(worded, palette_, errors);
  } else {
    img = SpritePainter::Paint(description, palette_, errors);
  }
  ReportErrors(std::move(errors));
  return img;
}

SpriteLibrary::Entry& SpriteLibrary::Store(const std::string& name, PixelImage pixels,
                                           const float border[4]) {
  Entry& ref = *(entries_[name] = MakeEntry(name, std::move(pixels), border));
  return ref;
}

std::unique_ptr<SpriteLibrary::Entry> SpriteLibrary::MakeEntry(const std::string& name,
                                                               PixelImage pixels,
                                                               const float border[4]) {
  auto entry = std::make_unique<Entry>();
  entry->sprite.name = name;
  // Read before `pixels` is moved away below. Upload comes last because it works from the entry's
  // own pixels.
  entry->sprite.size = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
  std::copy(border, border + 4, entry->sprite.border);
  entry->pixels = std::move(pixels);
  Upload(*entry);
  return entry;
}

void SpriteLibrary::Upload(Entry& entry) {
  const PixelImage& px = entry.pixels;
  // Starts from id 0 with the size, which is what remains without a factory or for an empty image.
  // It does not destroy an earlier texture; that is up to the caller.
  entry.sprite.texture = TextureRef{0, px.width, px.height};
  if (factory_ && px.width > 0)
    entry.sprite.texture = factory_->CreateTexture(px.width, px.height, px.rgba);
}

void SpriteLibrary::ReportErrors(std::vector<std::string> errors) {
  for (auto& e : errors) {
    // Logged before the text is moved into errors_, which would leave it unspecified.
    Log::Fault(e);
    errors_.push_back(std::move(e));
  }
}

}  // namespace engine
