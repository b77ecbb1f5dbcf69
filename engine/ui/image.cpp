/*
 * Draws a sprite or a flat colour from a mesh kept in world space. Draw compares the rect, matrix
 * and colour with those of the kept mesh and calls MakeMesh when one differs or a setter has
 * cleared kept_. MakeMesh builds the shape in local space, moves it to world space and swaps it
 * into the kept mesh.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <utility>

#include "engine/art/sprite_library.h"
#include "engine/core/game_object.h"
#include "engine/ui/image_mesh.h"

namespace engine {

Image::Image() : mesh_(std::make_unique<ImageMesh>()) {}

// Defined here because deleting through the unique_ptr needs the complete ImageMesh, which the
// header only declares.
Image::~Image() = default;

void Image::SetSprite(const Sprite* sprite) {
  kept_ = false;
  if (sprite) {
    sprite_ = *sprite;
  } else {
    sprite_.reset();
  }
}

void Image::SetSprite(std::string_view name) {
  if (name.empty()) {
    sprite_.reset();
    kept_ = false;
    return;
  }
  // The pointer overload copies the sprite and drops the kept mesh.
  SetSprite(SpriteLibrary::Of().Get(name));
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  kept_ = false;
}

void Image::SetNativeSize() {
  if (sprite_) transform().SetSize(sprite_->size);
}

void Image::Draw(DrawList& list) {
  Color c = color();
  if (c.a <= 0) return;
  const Rect r = transform().rect();
  const Affine m = transform().localToWorld();
  // Colour and transform changes are caught here, so their setters need not clear kept_. A new
  // member that shapes the mesh must either be compared here or clear it.
  if (!kept_ || c != keptColor_ || m != keptMatrix_ || r != keptRect_) {
    MakeMesh(r, m, c);
  }
  list.Add(keptMesh_);
}

void Image::MakeMesh(const Rect& rect, const Affine& m, Color c) {
  kept_ = true;
  keptRect_ = rect;
  keptMatrix_ = m;
  keptColor_ = c;
  Rect r = rect;
  Rect uv = sprite_ ? sprite_->uv : Rect{0, 0, 1, 1};
  // Sliced is left out because it fills the whole rect by stretching its middle; the height check
  // guards the division.
  if (preserveAspect_ && sprite_ && type_ != Type::Sliced && sprite_->size.y > 0) {
    r = FitAspect(r, sprite_->size.x / sprite_->size.y);
  }
  // The mesh is kept between frames so that drawing allocates nothing once it has grown.
  ImageMesh& mesh = *mesh_;
  mesh.vertices.clear();
  mesh.indices.clear();
  switch (type_) {
    case Type::Simple:
      mesh.AddQuad(r, uv, c);
      break;
    case Type::Sliced:
      if (sprite_ && sprite_->hasBorder() && sprite_->size.x > 0 && sprite_->size.y > 0) {
        const float* b = sprite_->border;
        // Borders in pixels become fractions of the sprite: 16 of 64 pixels is 0.25. Without a
        // border or a positive size the sprite is stretched as one quad.
        float uvb[4] = {b[0] / sprite_->size.x, b[1] / sprite_->size.y, b[2] / sprite_->size.x,
                        b[3] / sprite_->size.y};
        mesh.AddSliced(r, uv, b, uvb, c);
      } else {
        mesh.AddQuad(r, uv, c);
      }
      break;
    case Type::Filled:
      if (fillMethod_ == FillMethod::Radial360) {
        mesh.AddRadialFill(r, uv, fillOrigin_, fillAmount_, clockwise_, c);
      } else {
        mesh.AddLinearFill(r, uv, fillMethod_ == FillMethod::Vertical, fillOrigin_, fillAmount_, c);
      }
      break;
  }
  keptMesh_.texture = sprite_ ? sprite_->texture : TextureRef{};
  keptMesh_.blend = BlendMode::Alpha;
  // Done after the shape is built, since the mesh builders work along the axes of the local rect.
  for (DrawVertex& v : mesh.vertices) v.position = m.Apply(v.position);
  // The scratch buffers become the kept ones, and the old kept ones the next scratch.
  std::swap(mesh.vertices, keptMesh_.vertices);
  // Vertices and indices must be swapped together, as the indices refer to positions in that
  // vertex list.
  std::swap(mesh.indices, keptMesh_.indices);
  keptMesh_.Seal();
}

}  // namespace engine
