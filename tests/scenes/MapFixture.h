#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/SchoolMap.h"

namespace orbel::map::test {

using nlohmann::json;

/// tests/data: from ORBEL_TEST_DATA under ctest, else found next to this file.
inline std::filesystem::path TestDataDir() {
  if (const char* env = std::getenv("ORBEL_TEST_DATA"); env != nullptr && *env != '\0')
    return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

inline std::filesystem::path AssetMapsDir() {
  return TestDataDir().parent_path().parent_path() / "assets" / "maps";
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The small school every fault case starts from: it loads cleanly.
inline std::filesystem::path GoodMapPath() {
  return TestDataDir() / "maps" / "good.tmj";
}

inline json GoodMap() {
  return json::parse(ReadText(GoodMapPath()));
}

/// The object with `id` in any object layer, groups included; fails the test when absent.
inline json* FindObject(json& layers, int id) {
  for (json& layer : layers) {
    if (layer.contains("layers")) {
      if (json* found = FindObject(layer["layers"], id))
        return found;
    }
    if (!layer.contains("objects"))
      continue;
    for (json& object : layer["objects"]) {
      if (object["id"] == id)
        return &object;
    }
  }
  return nullptr;
}

inline json& Object(json& map, int id) {
  json* found = FindObject(map["layers"], id);
  EXPECT_NE(found, nullptr) << "no object " << id << " in the good map";
  static json none;
  return found != nullptr ? *found : none;
}

/// A layer of the map's top level, or of the "Things" group, by name.
inline json& Layer(json& map, std::string_view name) {
  for (json& layer : map["layers"]) {
    if (layer["name"] == name)
      return layer;
    if (layer.contains("layers")) {
      for (json& child : layer["layers"]) {
        if (child["name"] == name)
          return child;
      }
    }
  }
  ADD_FAILURE() << "no layer " << name << " in the good map";
  static json none;
  return none;
}

/// Sets a custom property as Tiled writes it, replacing one of the same name.
inline void SetProperty(json& object, const std::string& name, const std::string& type,
                        json value) {
  json& properties = object["properties"];
  if (properties.is_null())
    properties = json::array();
  for (json& property : properties) {
    if (property["name"] == name) {
      property["type"] = type;
      property["value"] = std::move(value);
      return;
    }
  }
  properties.push_back({{"name", name}, {"type", type}, {"value", std::move(value)}});
}

inline void RemoveObject(json& map, int id) {
  for (json& layer : map["layers"]) {
    std::vector<json*> groups{&layer};
    if (layer.contains("layers")) {
      for (json& child : layer["layers"])
        groups.push_back(&child);
    }
    for (json* group : groups) {
      if (!group->contains("objects"))
        continue;
      json& objects = (*group)["objects"];
      for (auto it = objects.begin(); it != objects.end(); ++it) {
        if ((*it)["id"] == id) {
          objects.erase(it);
          return;
        }
      }
    }
  }
  ADD_FAILURE() << "no object " << id << " to remove";
}

/// A point object as Tiled 1.8 writes one, added to the "Game" layer.
inline json& AddPoint(json& map, int id, const std::string& type, double x, double y) {
  json& objects = Layer(map, "Game")["objects"];
  objects.push_back({{"height", 0},
                     {"id", id},
                     {"name", ""},
                     {"point", true},
                     {"rotation", 0},
                     {"type", type},
                     {"visible", true},
                     {"width", 0},
                     {"x", x},
                     {"y", y}});
  return objects.back();
}

}  // namespace orbel::map::test
