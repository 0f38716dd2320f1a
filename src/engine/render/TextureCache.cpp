/*
 * Hands out shared textures from a map keyed by the normalised path. A load looks in the map
 * first, then checks, reads and decodes the file; a step that fails reports through one helper and
 * leaves the map as it was.
 */
#include "engine/render/TextureCache.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

std::string Key(const std::filesystem::path& path) {
  // Purely textual: "a/./b.png" and "a/x/../b.png" both become "a/b.png", but a relative and an
  // absolute spelling of one file stay two entries.
  return path.lexically_normal().generic_string();
}

}  // namespace

std::shared_ptr<Texture> TextureCache::Find(const std::filesystem::path& path) const {
  const auto it = textures_.find(Key(path));
  return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> TextureCache::Load(const std::filesystem::path& path, std::string* error) {
  const std::string key = Key(path);
  if (auto found = textures_.find(key); found != textures_.end())
    return found->second;

  auto fail = [&](const std::string& reason) -> std::shared_ptr<Texture> {
    const std::string message = path.string() + ": " + reason;
    log::Warning("texture {}", message);
    if (error != nullptr)
      *error = message;
    return nullptr;
  };

  // With an error code the check answers false where it would otherwise throw.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return fail("no such image file");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return fail("cannot be opened");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad())
    return fail("read error");

  std::string reason;
  std::optional<Texture> decoded = render_.DecodeImage(bytes, &reason);
  if (!decoded)
    return fail(reason);
  decoded->SetName(path.stem().string());
  auto texture = std::make_shared<Texture>(std::move(*decoded));
  textures_.emplace(key, texture);
  return texture;
}

}  // namespace eng
