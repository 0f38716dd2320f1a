/*
 * Checks what a loaded SchoolMap holds and which departures from the good map still load. The
 * GoodMapTest tests load one file and compare its frame, object order, world positions and
 * property values with numbers known beforehand. AcceptedVariantTest edits the good map as JSON,
 * dumps it to text and gives that to ParseMap. The last tests call the helpers directly, on
 * objects built by hand and on plain strings.
 */
#include "scenes/SchoolMap.h"

#include <functional>

#include <gtest/gtest.h>

#include "scenes/MapFixture.h"
#include "scenes/MapSchema.h"

namespace orbel::map {
namespace {

using test::json;

class GoodMapTest : public ::testing::Test {
 protected:
  // Runs before each test. If the load fails, the ASSERT makes gtest skip the test body, which may
  // therefore use map_ unchecked. map_ points into result_, so result_ must not be reassigned
  // while it is in use.
  void SetUp() override {
    result_ = LoadMap(test::GoodMapPath().string());
    ASSERT_TRUE(result_.ok()) << result_.Message();
    map_ = &*result_.map;
  }

  // An unknown id fails the test but still yields an object, so the caller can go on. kNone is
  // static because the returned reference outlives the call.
  const MapObject& Get(int id) const {
    const MapObject* object = map_->FindById(id);
    EXPECT_NE(object, nullptr) << "no object " << id;
    static const MapObject kNone;
    return object != nullptr ? *object : kNone;
  }

  MapResult result_;
  const SchoolMap* map_ = nullptr;
};

TEST_F(GoodMapTest, FrameAndMapPropertiesComeFromTheFile) {
  EXPECT_EQ(map_->file, test::GoodMapPath().string());
  EXPECT_TRUE(result_.errors.empty());
  // 30 x 20 cells of 2 units, the top-left corner at (-30, 20).
  EXPECT_EQ(map_->worldMin, glm::vec2(-30.0f, -20.0f));
  EXPECT_EQ(map_->worldMax, glm::vec2(30.0f, 20.0f));
  EXPECT_FLOAT_EQ(map_->Float("originX"), -30.0f);
  EXPECT_FLOAT_EQ(map_->Float("fogEnd"), 120.0f);   // written as a JSON integer
  EXPECT_FLOAT_EQ(map_->Float("fogStart"), 10.0f);  // left at the default
}

TEST_F(GoodMapTest, ObjectsKeepFileOrderAcrossLayersAndGroups) {
  ASSERT_EQ(map_->objects.size(), 39u);
  for (std::size_t i = 0; i < map_->objects.size(); ++i)
    EXPECT_EQ(map_->objects[i].id, static_cast<int>(i) + 1);

  std::vector<int> notebooks;
  for (const MapObject* notebook : map_->OfType("Notebook"))
    notebooks.push_back(notebook->id);
  EXPECT_EQ(notebooks, (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(map_->OfType("Nothing").empty());

  EXPECT_EQ(Get(1).layer, "Floors");
  EXPECT_EQ(Get(8).layer, "Game");  // inside the "Things" group
  EXPECT_EQ(Get(34).layer, "Cast");
  EXPECT_EQ(map_->FindById(23)->name, "Flee");
  EXPECT_EQ(map_->FindById(40), nullptr);
}

TEST_F(GoodMapTest, PointsAndRectanglesLandInWorldUnits) {
  struct Case {
    int id;
    bool point;
    glm::vec2 position;
    glm::vec2 size;
  };
  // The numbers work out to 16 pixels a unit, with y downwards in the file and upwards in the
  // world: pixel (96, 96) gives -30 + 96/16 = -24 and 20 - 96/16 = 14. A rectangle's position is
  // its centre: 640..960 x 320..640 has its middle at (800, 480), hence (20, -10), and 320/16 = 20
  // units a side.
  const Case cases[] = {
      {8, true, {-24.0f, 14.0f}, {0.0f, 0.0f}},     // pixel (96, 96)
      {9, true, {-17.5f, 14.0f}, {0.0f, 0.0f}},     // pixel (200, 96)
      {7, true, {0.0f, -15.0f}, {0.0f, 0.0f}},      // pixel (480, 560)
      {2, false, {20.0f, -10.0f}, {20.0f, 20.0f}},  // pixels 640..960 x 320..640
      {6, false, {29.5f, 0.0f}, {1.0f, 38.0f}},     // the east wall, 16 pixels thick
      {19, false, {0.0f, -3.0f}, {8.0f, 6.0f}},
      {27, false, {-16.5f, 0.75f}, {2.0f, 1.0f}},   // a Prop drawn as a rectangle
      {28, true, {-14.375f, 1.25f}, {0.0f, 0.0f}},  // and one as a point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Get(c.id).Describe());
    EXPECT_EQ(Get(c.id).point, c.point);
    // Exact comparison works because every number in the table is a multiple of 1/8, which a float
    // stores without rounding.
    EXPECT_EQ(Get(c.id).position, c.position);
    EXPECT_EQ(Get(c.id).size, c.size);
  }
  EXPECT_EQ(Get(8).At(1.6f), glm::vec3(-24.0f, 1.6f, 14.0f));
}

TEST_F(GoodMapTest, EveryObjectHasEveryPropertyOfItsType) {
  for (const MapObject& object : map_->objects) {
    const ObjectTypeDef* type = FindObjectType(object.type);
    ASSERT_NE(type, nullptr) << object.Describe();
    // Properties the file leaves out are counted too: they must be present with their defaults, so
    // a smaller count means one was not filled in.
    EXPECT_EQ(object.properties.size(), type->properties.size()) << object.Describe();
  }
}

TEST_F(GoodMapTest, SetPropertiesOverrideDefaults) {
  // Set in the file.
  EXPECT_FLOAT_EQ(Get(8).Float("openingDistance"), 12.0f);  // a whole float, as Tiled writes it
  EXPECT_FLOAT_EQ(Get(9).Float("height"), 2.5f);
  EXPECT_FLOAT_EQ(Get(7).Float("facing"), 90.0f);
  EXPECT_EQ(Get(2).String("kind"), "classroom");
  EXPECT_FLOAT_EQ(Get(2).Float("ceilingHeight"), 6.0f);
  EXPECT_EQ(Get(6).String("kind"), "brick");
  EXPECT_EQ(Get(16).Int("gate"), 1);
  EXPECT_EQ(Get(16).String("outward"), "east");
  EXPECT_TRUE(Get(25).Bool("prize"));
  EXPECT_EQ(Get(26).String("item"), "BSODA");
  EXPECT_EQ(Get(27).String("text"), "2 + 2");
  EXPECT_FALSE(Get(28).Bool("solid"));
  EXPECT_FALSE(Get(33).Bool("hallway"));
  EXPECT_FLOAT_EQ(Get(39).Float("speed"), 18.5f);

  // Left at the type's default, which Tiled does not write.
  EXPECT_FLOAT_EQ(Get(8).Float("height"), 1.6f);
  EXPECT_FLOAT_EQ(Get(9).Float("openingDistance"), 10.0f);
  EXPECT_FLOAT_EQ(Get(7).Float("walkSpeed"), 10.0f);
  EXPECT_TRUE(Get(2).Bool("ceiling"));
  EXPECT_EQ(Get(1).String("kind"), "hallway");
  EXPECT_EQ(Get(15).Int("gate"), 0);
  EXPECT_EQ(Get(15).String("outward"), "north");
  EXPECT_EQ(Get(26).String("item"), "BSODA");
  // Objects 25 and 26 mirror each other: one sets prize and leaves item, the other sets item and
  // leaves prize. Setting one property must not disturb the default of the other.
  EXPECT_FALSE(Get(26).Bool("prize"));
  EXPECT_EQ(Get(25).String("item"), "Quarter");
  EXPECT_TRUE(Get(27).Bool("solid"));
  EXPECT_EQ(Get(27).String("kind"), "desk");
  EXPECT_TRUE(Get(30).Bool("hallway"));
  EXPECT_EQ(Get(30).String("characters"), "");
  EXPECT_FLOAT_EQ(Get(34).Float("speed"), 25.0f);
}

TEST_F(GoodMapTest, ObjectReferencesHoldTheIds) {
  const MapObject& trigger = Get(24);
  EXPECT_EQ(trigger.ObjectId("go"), 22);
  EXPECT_EQ(trigger.ObjectId("flee"), 23);
  EXPECT_EQ(map_->FindById(trigger.ObjectId("go"))->name, "Go");
}

TEST_F(GoodMapTest, WanderLocationListsSplitIntoNames) {
  EXPECT_EQ(CharacterList(Get(33).String("characters")),
            (std::vector<std::string>{"Orbel", "Principal"}));
  EXPECT_TRUE(CharacterList(Get(30).String("characters")).empty());
}

// Maps that differ from the good one in ways Tiled or a designer may well produce, and that
// must still load.
struct Variant {
  const char* name;
  std::function<void(json&)> change;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const Variant& variant, std::ostream* out) {
  *out << variant.name;
}

// Becomes the suffix of the test's name, so variant names must be unique and hold only letters,
// digits and underscores.
std::string VariantName(const ::testing::TestParamInfo<Variant>& info) {
  return info.param.name;
}

class AcceptedVariantTest : public ::testing::TestWithParam<Variant> {};

TEST_P(AcceptedVariantTest, Loads) {
  json map = test::GoodMap();
  GetParam().change(map);
  const MapResult result = ParseMap(map.dump(1), "school.tmj");
  EXPECT_TRUE(result.ok()) << result.Message();
  EXPECT_TRUE(result.errors.empty());
}

void RenameTypeToClass(json& layers) {
  for (json& layer : layers) {
    if (layer.contains("layers"))
      RenameTypeToClass(layer["layers"]);
    // Asked before indexing, because operator[] on a missing key would add a null "objects" to the
    // layer and so change the map under test.
    if (!layer.contains("objects"))
      continue;
    for (json& object : layer["objects"]) {
      object["class"] = object["type"];
      object.erase("type");
    }
  }
}

// Two variants sit exactly on a boundary. A pixel y of 16 becomes 20 - 16/16 = 19 in the world,
// and the point (416, 320) lands at (-4, 0), a corner of object 19, whose centre is (0, -3) and
// size 8 by 6.
INSTANTIATE_TEST_SUITE_P(
    SchoolMap, AcceptedVariantTest,
    ::testing::Values(
        Variant{"TypesAsTiled19Classes", [](json& m) { RenameTypeToClass(m["layers"]); }},
        Variant{"StringPropertyWithoutType",
                [](json& m) { test::Object(m, 26)["properties"][0].erase("type"); }},
        Variant{"EmptyBase64TileLayer",
                [](json& m) {
                  m["layers"][0]["data"] = "AAAAAAAAAAAAAAAA";
                  m["layers"][0]["encoding"] = "base64";
                }},
        Variant{"NoTileLayerData", [](json& m) { m["layers"][0].erase("data"); }},
        Variant{"PointOnAWallsEdge", [](json& m) { test::Object(m, 8)["y"] = 16; }},
        Variant{"PlayerDetentionOnTheOfficeCorner",
                [](json& m) { test::AddPoint(m, 40, "PlayerDetention", 416, 320); }},
        Variant{"SweepWithThreeHallwayLocationsOfFive",
                [](json& m) {
                  // 40 and 41 are the first ids free after the good map's 39 objects. Both new
                  // locations have hallway off, so the three hallway ones in the variant's name
                  // have to come from the good map.
                  for (int id : {40, 41}) {
                    json& location = test::AddPoint(m, id, "WanderLocation", 700, 450);
                    test::SetProperty(location, "hallway", "bool", false);
                    test::SetProperty(location, "characters", "string", "Sweep");
                  }
                }},
        Variant{"FieldsTiledMayLeaveOutOrAdd",
                [](json& m) {
                  test::Object(m, 1).erase("rotation");
                  test::Object(m, 10).erase("name");
                  m.erase("infinite");
                  m["editorsettings"] = {{"export", {{"format", "json"}}}};
                }},
        Variant{"EmptyLayersAndGroups",
                [](json& m) {
                  // This layer has no "objects" key and the next no "layers" key, while the third
                  // has an empty list: absent and empty must both be accepted.
                  m["layers"].push_back({{"name", "Empty"}, {"type", "objectgroup"}});
                  m["layers"].push_back({{"name", "Nothing"}, {"type", "group"}});
                  m["layers"].push_back(
                      {{"name", "Nested"}, {"type", "group"}, {"layers", json::array()}});
                }}),
    VariantName);

TEST(SchoolMapTest, DirectionsAndHeadingsAreWorldVectors) {
  EXPECT_EQ(DirectionVector("north"), glm::vec3(0, 0, 1));
  EXPECT_EQ(DirectionVector("east"), glm::vec3(1, 0, 0));
  EXPECT_EQ(DirectionVector("south"), glm::vec3(0, 0, -1));
  EXPECT_EQ(DirectionVector("west"), glm::vec3(-1, 0, 0));
  EXPECT_EQ(DirectionVector("up"), glm::vec3(0, 0, 1));

  const struct {
    float degrees;
    glm::vec3 expected;
  } headings[] = {
      {0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}}, {-90, {-1, 0, 0}}};
  for (const auto& heading : headings) {
    SCOPED_TRACE(heading.degrees);
    // Headings turn clockwise from north, as (sin, 0, cos): 90 gives (1, 0, 0), and -90 equals
    // 270. x and z need a tolerance because 90 degrees has no exact float in radians, so its
    // cosine is only near zero.
    const glm::vec3 vector = HeadingVector(heading.degrees);
    EXPECT_NEAR(vector.x, heading.expected.x, 1e-6f);
    EXPECT_EQ(vector.y, 0.0f);
    EXPECT_NEAR(vector.z, heading.expected.z, 1e-6f);
  }
}

TEST(SchoolMapTest, ContainsCountsTheEdges) {
  // Centre (1, -2) and size 4 by 2 reach from -1 to 3 on the first axis and from -3 to -1 on the
  // second, so 3.01 and -3.01 fall just outside.
  MapObject box;
  box.point = false;
  box.position = {1.0f, -2.0f};
  box.size = {4.0f, 2.0f};
  EXPECT_TRUE(box.Contains({1.0f, -2.0f}));
  EXPECT_TRUE(box.Contains({3.0f, -1.0f}));   // a corner
  EXPECT_TRUE(box.Contains({-1.0f, -3.0f}));  // the opposite one
  EXPECT_FALSE(box.Contains({3.01f, -2.0f}));
  EXPECT_FALSE(box.Contains({1.0f, -3.01f}));
}

TEST(SchoolMapTest, DescribeAndMessageNameTheObjectAndJoinLines) {
  MapObject named;
  named.id = 12;
  named.name = "Notebook";
  named.type = "Notebook";
  EXPECT_EQ(named.Describe(), "object 12 \"Notebook\" (Notebook)");
  MapObject unnamed;
  unnamed.id = 5;
  unnamed.type = "Marker";
  EXPECT_EQ(unnamed.Describe(), "object 5 \"\" (Marker)");

  MapResult result;
  result.errors = {"a.tmj: one", "a.tmj: two"};
  EXPECT_EQ(result.Message(), "a.tmj: one\na.tmj: two");
  EXPECT_FALSE(result.ok());
}

// Blank text gives no names at all, but once there is a comma, both sides of it count: "Orbel,"
// gives two entries, the second one empty.
TEST(SchoolMapTest, CharacterListTrimsAndKeepsEmptyEntries) {
  using Names = std::vector<std::string>;
  const struct {
    const char* list;
    Names names;
  } cases[] = {
      {"", {}},
      {"  ", {}},
      {"Bully", {"Bully"}},
      {" Orbel ,Sweep  ", {"Orbel", "Sweep"}},
      // Left for the checks to refuse rather than skipped.
      {"Orbel,,Sweep", {"Orbel", "", "Sweep"}},
      {"Orbel,", {"Orbel", ""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CharacterList(c.list), c.names) << '"' << c.list << '"';
}

}  // namespace
}  // namespace orbel::map
