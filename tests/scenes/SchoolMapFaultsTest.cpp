/*
 * Checks that the school map parser reports each mistake in a map exactly and alone. Each table
 * entry holds a change to make to the good map and the error fragments that must follow; one
 * parameterised test applies the change to a fresh copy, parses the result and compares errors
 * with fragments one by one. The tables go from the map's frame through single objects and their
 * properties to rules about the whole school. Plain tests at the end put several or very many
 * faults in one map, to pin the order of the errors and the limits on them.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/MapFixture.h"
#include "scenes/SchoolMap.h"

namespace orbel::map {
namespace {

using test::AddPoint;
using test::json;
using test::Object;
using test::SetProperty;

// One fault put into the good map, and the lines it must give: each a distinctive part of one
// error, and no other error, so that a fault never hides behind or drags in others.
struct Fault {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within its suite. Different suites may share one, as Frame and ObjectShape
  // do with NoWidth.
  const char* name;
  // Receives the whole map by reference, so it can edit one object or replace the document
  // outright, as NotAnObject does when it wraps the map in an array.
  std::function<void(json&)> change;
  // One fragment for each expected error, in the order the parser reports them. A change that
  // breaks two rules needs two entries: PointFlagAsText lists both the bad flag and the rectangle
  // the object is then taken for.
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as Fault.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

class MapFaultTest : public ::testing::TestWithParam<Fault> {};

// Runs once for each Fault in the suites below. The good map is read from disk afresh each time,
// so a change made by one case cannot reach another, and the cases can run in any order or singly.
TEST_P(MapFaultTest, IsReportedAlone) {
  json map = test::GoodMap();
  GetParam().change(map);
  // The changed map goes in as text, as a file's content would, so values pass through the JSON
  // writer first. That is why TileSizeTooLarge sets 1e12 but expects 1000000000000.0 in the
  // message.
  const MapResult result = ParseMap(map.dump(), "school.tmj");
  EXPECT_FALSE(result.ok());
  // The count is what makes a fault "alone": one extra error fails the case even if the expected
  // one is there. It must also stop the test, because the loop below uses the same index for both
  // lists.
  ASSERT_EQ(result.errors.size(), GetParam().lines.size()) << result.Message();
  for (std::size_t i = 0; i < result.errors.size(); ++i) {
    // The prefix is the name handed to ParseMap, not a path on disk. It is checked here for each
    // error, so a fragment may leave it out.
    EXPECT_TRUE(result.errors[i].starts_with("school.tmj: ")) << result.errors[i];
    // Error i is compared only with fragment i, so the right errors in another order still fail. A
    // fragment may match anywhere in its error, which lets an entry quote just the telling part.
    EXPECT_NE(result.errors[i].find(GetParam().lines[i]), std::string::npos)
        << "expected \"" << GetParam().lines[i] << "\" in:\n"
        << result.Message();
  }
}

// Passed to each suite so that tests are listed by fault, for example
// Frame/MapFaultTest.IsReportedAlone/Infinite, instead of by a number that shifts when an entry is
// added.
std::string FaultName(const ::testing::TestParamInfo<Fault>& info) {
  return info.param.name;
}

// ---------------------------------------------------------------------------------------------
// The map's frame, layers and own properties.

INSTANTIATE_TEST_SUITE_P(
    Frame, MapFaultTest,
    ::testing::Values(
        Fault{"NotOrthogonal",
              [](json& m) { m["orientation"] = "isometric"; },
              {"school.tmj: orientation \"isometric\", expected \"orthogonal\""}},
        Fault{"Infinite", [](json& m) { m["infinite"] = true; }, {"the map is infinite"}},
        Fault{"TilesNotSquare",
              [](json& m) { m["tileheight"] = 16; },
              {"tiles are 32 x 16 pixels, expected square ones"}},
        Fault{"NoWidth",
              [](json& m) { m["width"] = 0; },
              {"\"width\" is 0, expected a positive whole number"}},
        Fault{"HeightAsText",
              [](json& m) { m["height"] = "20"; },
              {"\"height\" is \"20\", expected a positive whole number"}},
        Fault{"TileSizeTooLarge",
              [](json& m) { m["tilewidth"] = 1e12; },
              {"\"tilewidth\" is 1000000000000.0, expected a positive whole number"}},
        Fault{"NotAnObject",
              [](json& m) { m = json::array({m}); },
              {"school.tmj: not a Tiled map: the JSON is an array, expected an object"}},
        Fault{"NoLayers", [](json& m) { m.erase("layers"); }, {"school.tmj: has no \"layers\""}},
        Fault{"TileDrawn",
              [](json& m) { m["layers"][0]["data"][45] = 3; },
              {"school.tmj: layer \"Ground\": tile layers are not read: draw floors and walls as "
               "Floor and Wall rectangles"}},
        Fault{"Base64TileDrawn",
              [](json& m) {
                // Encoded tile data is a string where plain data is an array. The expected error
                // is the one TileDrawn gives, so drawn tiles are to be refused in either form.
                m["layers"][0]["data"] = "AAAAAAAAAAEAAAAA";
                m["layers"][0]["encoding"] = "base64";
              },
              {"layer \"Ground\": tile layers are not read"}},
        Fault{"CompressedTiles",
              [](json& m) {
                // The compression key sets this case apart from Base64TileDrawn. The error
                // expected is about the compression and takes the place of the one about tile
                // layers not being read.
                m["layers"][0]["data"] = "eJxjYBgFwwEAAJQAAQ==";
                m["layers"][0]["encoding"] = "base64";
                m["layers"][0]["compression"] = "zlib";
              },
              {"layer \"Ground\": compressed tile data is not read: save tile layers as CSV"}},
        Fault{"UnknownLayerType",
              [](json& m) { m["layers"][4]["type"] = "sketch"; },
              {"layer \"Sketch\": layer type \"sketch\", expected objectgroup, group"}},
        Fault{"GroupsTooDeep",
              [](json& m) {
                // The innermost group is empty and the loop wraps it 20 times, which makes 21
                // levels against a limit of 16. Each level has the same name, so the expected text
                // does not depend on which one is reported, and a single error must come out
                // despite the several levels past the limit.
                json group = {{"name", "Deep"}, {"type", "group"}, {"layers", json::array()}};
                for (int i = 0; i < 20; ++i)
                  group = {{"name", "Deep"}, {"type", "group"}, {"layers", json::array({group})}};
                m["layers"].push_back(group);
              },
              {"layer \"Deep\": groups nested more than 16 deep"}},
        Fault{"UnknownMapProperty",
              [](json& m) { SetProperty(m, "fog", "float", 3); },
              {"school.tmj: the map: unknown property \"fog\" (a map has originX, originZ, "
               "fogStart, fogEnd)"}},
        Fault{"MapPropertyOfWrongType",
              [](json& m) { SetProperty(m, "fogStart", "string", "near"); },
              {"school.tmj: the map: property \"fogStart\" is a string, expected a float"}},
        Fault{"LayersNotAList",
              [](json& m) { m["layers"] = "Walls"; },
              {"school.tmj: the map: \"layers\" is a string, expected an array"}},
        Fault{"LayerNotAnObject",
              [](json& m) { m["layers"].push_back(7); },
              {"a layer is a number, expected an object"}},
        Fault{"ObjectsNotAList",
              [](json& m) { test::Layer(m, "Walls")["objects"] = json::object(); },
              {"layer \"Walls\": \"objects\" is an object, expected an array"}}),
    FaultName);

// ---------------------------------------------------------------------------------------------
// One object: its id, type, shape and place.

INSTANTIATE_TEST_SUITE_P(
    ObjectShape, MapFaultTest,
    ::testing::Values(
        Fault{"UnknownType",
              [](json& m) { Object(m, 26)["type"] = "Pickupp"; },
              {"school.tmj: object 26 \"\" (Pickupp): unknown type \"Pickupp\""}},
        Fault{"NoType",
              [](json& m) { Object(m, 26)["type"] = ""; },
              {"object 26 \"\" (): has no type"}},
        Fault{"Ellipse",
              [](json& m) { Object(m, 27)["ellipse"] = true; },
              {"object 27 \"Desk\" (Prop): is an ellipse: draw a point or a rectangle"}},
        Fault{"Polygon",
              [](json& m) {
                // One vertex is enough, since the polygon is to be refused for its kind and not
                // for its points.
                Object(m, 27)["polygon"] = json::array({{{"x", 0}, {"y", 0}}});
              },
              {"object 27 \"Desk\" (Prop): is a polygon"}},
        Fault{"Polyline",
              [](json& m) { Object(m, 27)["polyline"] = json::array(); },
              {"is a polyline"}},
        Fault{"Text",
              [](json& m) {
                Object(m, 27)["text"] = {{"text", "2 + 2"}};
              },
              {"is a text object"}},
        Fault{"Tile",
              [](json& m) { Object(m, 28)["gid"] = 5; },
              {"object 28 \"\" (Prop): is a tile object"}},
        Fault{"Template",
              [](json& m) { Object(m, 28)["template"] = "desk.tx"; },
              {"object 28 \"\" (Prop): is made from a template"}},
        Fault{"RectangleForAPoint",
              [](json& m) {
                // Dropping the point flag alone would leave an object without a size. At 32 by 32
                // it is a well-formed rectangle, so the only thing wrong is that a Notebook has to
                // be a point.
                json& notebook = Object(m, 8);
                notebook.erase("point");
                notebook["width"] = 32;
                notebook["height"] = 32;
              },
              {"school.tmj: object 8 \"\" (Notebook): is a rectangle, expected a point"}},
        Fault{"PointForARectangle",
              [](json& m) { Object(m, 2)["point"] = true; },
              {"object 2 \"Classroom\" (Floor): is a point, expected a rectangle"}},
        Fault{"Rotated",
              [](json& m) { Object(m, 6)["rotation"] = 45; },
              {"object 6 \"Hall East\" (Wall): is rotated by 45 degrees: rectangles must not be "
               "rotated"}},
        Fault{"NoWidth",
              [](json& m) { Object(m, 27)["width"] = 0; },
              {"object 27 \"Desk\" (Prop): is 0 x 16 pixels, expected a positive width and "
               "height"}},
        Fault{"NegativeHeight",
              [](json& m) { Object(m, 19)["height"] = -96; },
              {"object 19 \"Office\" (Office): is 128 x -96 pixels"}},
        Fault{"XAsText",
              [](json& m) { Object(m, 29)["x"] = "480"; },
              {"object 29 \"\" (Light): \"x\" is a string, expected a number"}},
        Fault{"NoY",
              [](json& m) { Object(m, 29).erase("y"); },
              {"object 29 \"\" (Light): has no \"y\""}},
        Fault{"PointFlagAsText",
              [](json& m) { Object(m, 29)["point"] = "yes"; },
              {"\"point\" is \"yes\", expected true or false",
               "object 29 \"\" (Light): is a rectangle, expected a point"}},
        Fault{"NameAsNumber",
              [](json& m) { Object(m, 29)["name"] = 4; },
              {"object 29 \"\" (Light): \"name\" is a number, expected a string"}},
        Fault{"NoId",
              [](json& m) { Object(m, 29).erase("id"); },
              {"school.tmj: layer \"Game\": an object's id is missing, expected a positive whole "
               "number"}},
        Fault{"IdZero",
              [](json& m) { Object(m, 29)["id"] = 0; },
              {"layer \"Game\": an object's id is 0"}},
        Fault{"IdTwice",
              [](json& m) { Object(m, 29)["id"] = 28; },
              {"object 28 \"\" (Light): its id is already used by object 28 \"\" (Prop)"}},
        Fault{"ObjectNotAnObject",
              [](json& m) { test::Layer(m, "Cast")["objects"].push_back("Orbel"); },
              {"layer \"Cast\": an entry of \"objects\" is a string, expected an object"}}),
    FaultName);

// ---------------------------------------------------------------------------------------------
// One object's properties.

INSTANTIATE_TEST_SUITE_P(
    ObjectProperties, MapFaultTest,
    ::testing::Values(
        Fault{"Unknown",
              [](json& m) { SetProperty(Object(m, 9), "speed", "float", 3); },
              {"school.tmj: object 9 \"\" (Notebook): unknown property \"speed\" (a Notebook "
               "has openingDistance, height)"}},
        Fault{"UnknownOnATypeWithNone",
              [](json& m) { SetProperty(Object(m, 22), "radius", "float", 3); },
              {"object 22 \"Go\" (Marker): unknown property \"radius\" (a Marker has none)"}},
        Fault{"DeclaredOfWrongType",
              [](json& m) { SetProperty(Object(m, 12), "openingDistance", "string", "far"); },
              {"school.tmj: object 12 \"\" (Notebook): property \"openingDistance\" is a string, "
               "expected a float"}},
        Fault{"ValueOfWrongKind",
              [](json& m) { SetProperty(Object(m, 12), "openingDistance", "float", "far"); },
              {"object 12 \"\" (Notebook): property \"openingDistance\" holds \"far\", expected "
               "a float"}},
        Fault{"FractionForAnInt",
              [](json& m) { SetProperty(Object(m, 15), "gate", "int", 0.5); },
              {"object 15 \"\" (Exit): property \"gate\" holds 0.5, expected an int"}},
        Fault{"IntOutOfRange",
              [](json& m) { SetProperty(Object(m, 15), "gate", "int", 10000000000LL); },
              {"property \"gate\" is 10000000000, out of an int's range"}},
        Fault{"FloatOutOfRange",
              [](json& m) { SetProperty(Object(m, 12), "height", "float", 1e300); },
              {"property \"height\" is 1e+300, out of a float's range"}},
        Fault{"TextForABool",
              [](json& m) { SetProperty(Object(m, 26), "prize", "bool", "yes"); },
              {"property \"prize\" holds \"yes\", expected a bool"}},
        Fault{"NotAChoice",
              [](json& m) { SetProperty(Object(m, 27), "kind", "string", "sofa"); },
              {"object 27 \"Desk\" (Prop): property \"kind\" is \"sofa\", expected one of desk, "
               "chair, locker, table, shelf, chalkboard, sign, window, poster, bench, crate, "
               "plant, bin"}},
        Fault{"ClassProperty",
              [](json& m) {
                // Replaces the object's whole property list by hand, because SetProperty writes
                // only a name, a type and a value, and this entry also carries a propertytype.
                Object(m, 12)["properties"] = {{{"name", "height"},
                                                {"propertytype", "Size"},
                                                {"type", "class"},
                                                {"value", json::object()}}};
              },
              {"property \"height\" is a class, expected a float"}},
        Fault{"ColorProperty",
              [](json& m) { SetProperty(Object(m, 29), "intensity", "color", "#ffffffff"); },
              {"property \"intensity\" is a color, expected a float"}},
        Fault{"ArrayValue",
              [](json& m) {
                // The braces become a JSON array because their elements are plain numbers. The
                // declared type is still float, so it is the value that must be refused, not the
                // declaration.
                SetProperty(Object(m, 12), "height", "float", {1.5, 2});
              },
              {"property \"height\" holds an array, expected a float"}},
        Fault{"SetTwice",
              [](json& m) {
                // SetProperty would overwrite a property of the same name, so the duplicate is
                // appended directly. This relies on openingDistance being the first property of
                // object 8 in the good map; NoName, NoValue and EntryNotAnObject use that same
                // first entry.
                json& properties = Object(m, 8)["properties"];
                properties.push_back(properties[0]);
              },
              {"object 8 \"\" (Notebook): property \"openingDistance\" is set twice"}},
        Fault{"NoName",
              [](json& m) { Object(m, 8)["properties"][0].erase("name"); },
              {"object 8 \"\" (Notebook): a property has no name"}},
        Fault{"NoValue",
              [](json& m) { Object(m, 8)["properties"][0].erase("value"); },
              {"property \"openingDistance\" has no value"}},
        Fault{"EntryNotAnObject",
              [](json& m) { Object(m, 8)["properties"][0] = 12; },
              {"a property is a number, expected an object"}},
        Fault{"ListNotAList",
              [](json& m) {
                // A pair that starts with a string makes the JSON library build an object here,
                // not an array. That gives the name-to-value form which the parser must refuse as
                // a property list.
                Object(m, 8)["properties"] = {{"openingDistance", 12}};
              },
              {"object 8 \"\" (Notebook): \"properties\" is an object, expected an array"}},
        Fault{"ReferenceToNothing",
              [](json& m) { SetProperty(Object(m, 24), "go", "object", 99); },
              {"object 24 \"\" (CraftersTrigger): property \"go\" refers to object 99, which is "
               "not in the map"}},
        Fault{"ReferenceOfWrongType",
              [](json& m) { SetProperty(Object(m, 24), "flee", "object", 3); },
              {"property \"flee\" refers to object 3 \"Hall North\" (Wall), expected a Marker"}},
        Fault{"ReferenceAsText",
              [](json& m) { SetProperty(Object(m, 24), "flee", "string", "Flee"); },
              {"property \"flee\" is a string, expected an object"}}),
    FaultName);

// ---------------------------------------------------------------------------------------------
// The school as a whole.

void AddWanderLocations(json& m, int firstId, int count, bool hallway, const char* characters) {
  // Ids run from firstId to firstId + count - 1 and must be unused in the good map, or the
  // repeated id would add an error of its own. The locations share one spot, so the cases using
  // this depend on how many there are and on their flags, not on distance.
  for (int i = 0; i < count; ++i) {
    // The reference points into the layer's object array and may dangle once another point is
    // added. Both properties are therefore set before the next turn of the loop.
    json& location = AddPoint(m, firstId + i, "WanderLocation", 700, 450);
    SetProperty(location, "hallway", "bool", hallway);
    SetProperty(location, "characters", "string", characters);
  }
}

// These rules need the whole map: how many objects of a type there are, where they lie, and
// whether they agree with each other. One change can break two of them. Moving object 16 from gate
// 1 to gate 5 is out of range and also leaves gate 1 without an exit, so GateOutOfRange expects
// two lines, with the object's own error first.
INSTANTIATE_TEST_SUITE_P(
    School, MapFaultTest,
    ::testing::Values(
        Fault{"SixNotebooks",
              [](json& m) { test::RemoveObject(m, 14); },
              {"school.tmj: 6 Notebook objects, expected exactly 7"}},
        Fault{"TwoPlayerStarts",
              [](json& m) { AddPoint(m, 40, "PlayerStart", 480, 500); },
              {"school.tmj: 2 PlayerStart objects, expected exactly 1"}},
        Fault{"NoOrbel",
              [](json& m) { test::RemoveObject(m, 34); },
              {"school.tmj: 0 Orbel objects, expected exactly 1"}},
        Fault{"NoFloor",
              [](json& m) {
                // Both floors have to go: with either one left, the minimum of 1 would still be
                // met.
                test::RemoveObject(m, 1);
                test::RemoveObject(m, 2);
              },
              {"school.tmj: 0 Floor objects, expected at least 1"}},
        Fault{"TwoPrincipalDetentions",
              [](json& m) { AddPoint(m, 40, "PrincipalDetention", 500, 380); },
              {"school.tmj: 2 PrincipalDetention objects, expected at most 1"}},
        Fault{"PointOutsideTheMap",
              [](json& m) { Object(m, 26)["x"] = 2000; },
              {"school.tmj: object 26 \"\" (Pickup): outside the map"}},
        Fault{"PointAboveTheMap",
              [](json& m) { Object(m, 29)["y"] = -1; },
              {"object 29 \"\" (Light): outside the map"}},
        Fault{"RectanglePartlyOutside",
              [](json& m) { Object(m, 2)["width"] = 321; },
              {"object 2 \"Classroom\" (Floor): outside the map"}},
        Fault{"PointInsideAWall",
              [](json& m) { Object(m, 8)["y"] = 8; },
              {"school.tmj: object 8 \"\" (Notebook): inside wall object 3 \"Hall North\""}},
        Fault{"RectangleCentreInsideAWall",
              [](json& m) {
                // The narrow desk puts its centre at 944 + 8 / 2 = 948, inside the east wall. A
                // rectangle is tested by its centre, so the case fixes both the position and the
                // width.
                json& desk = Object(m, 27);
                desk["x"] = 944;
                desk["width"] = 8;
              },
              {"school.tmj: object 27 \"Desk\" (Prop): inside wall object 6 \"Hall East\""}},
        Fault{"GateOutOfRange",
              [](json& m) { SetProperty(Object(m, 16), "gate", "int", 5); },
              {"object 16 \"\" (Exit): gate 5, expected 0 to 3", "school.tmj: no Exit has gate 1"}},
        Fault{"GateTwice",
              [](json& m) { SetProperty(Object(m, 17), "gate", "int", 1); },
              {"object 17 \"\" (Exit): gate 1 is taken by object 16 \"\" (Exit)",
               "school.tmj: no Exit has gate 2"}},
        Fault{"PrizeNotAQuarter",
              [](json& m) { SetProperty(Object(m, 25), "item", "string", "Key"); },
              {"object 25 \"\" (Pickup): the prize must be a Quarter, not Key"}},
        Fault{"TwoPrizes",
              [](json& m) { SetProperty(Object(m, 26), "prize", "bool", true); },
              {"object 26 \"\" (Pickup): the prize must be a Quarter, not BSODA",
               "object 26 \"\" (Pickup): a second prize, after object 25 \"\" (Pickup): at most "
               "one Pickup may be"}},
        Fault{"DetentionOutsideTheOffice",
              [](json& m) { Object(m, 20)["x"] = 200; },
              {"object 20 \"\" (PrincipalDetention): outside the office object 19 \"Office\" "
               "(Office)"}},
        Fault{"DefaultDetentionOutsideTheOffice",
              // Moved east by 5 units: still around the Principal's place, no longer around the
              // player's default one.
              [](json& m) { Object(m, 19)["x"] = 496; },
              {"school.tmj: no PlayerDetention, and the default place (0, -2) is outside the "
               "office object 19 \"Office\" (Office): put a PlayerDetention in the office"}},
        Fault{"UnknownWanderer",
              [](json& m) { SetProperty(Object(m, 33), "characters", "string", "Orbel, Bob"); },
              {"object 33 \"\" (WanderLocation): \"characters\" names \"Bob\", expected some of "
               "Orbel, Principal, Playtime, Bully, Sweep"}},
        Fault{"EmptyWandererName",
              [](json& m) { SetProperty(Object(m, 33), "characters", "string", "Orbel,"); },
              {"\"characters\" names \"\""}},
        Fault{"WandererWithoutLocations",
              [](json& m) {
                // Rewrites the character lists of three locations without the Bully while keeping
                // the other four names, so that nobody else runs short. The Bully then has no
                // location at all, and that must give one error, with no further complaint about
                // too few hallway ones.
                for (int id : {30, 31, 32})
                  SetProperty(Object(m, id), "characters", "string",
                              "Orbel, Principal, Playtime, Sweep");
              },
              {"school.tmj: Bully has no WanderLocation"}},
        Fault{"TooFewHallwayLocations",
              // 3 of 6 in a hallway; the first 6/2 + 1 = 4 must be.
              [](json& m) { AddWanderLocations(m, 40, 3, false, "Sweep"); },
              {"school.tmj: Sweep has 6 wander locations, 3 in a hallway: it needs at least 4 "
               "hallway ones"}}),
    FaultName);

// ---------------------------------------------------------------------------------------------
// Many faults.

TEST(MapFaultsTest, EveryFaultIsReportedInFileOrder) {
  // Puts four unrelated faults into one map: a map property, the shapes or types of two objects,
  // and a missing notebook. None may stop the parser from finding the rest, although object 2 is
  // unusable as a floor and object 26 has no known type.
  json map = test::GoodMap();
  SetProperty(map, "fog", "float", 3);
  Object(map, 2)["point"] = true;
  Object(map, 26)["type"] = "Pickupp";
  test::RemoveObject(map, 14);
  const MapResult result = ParseMap(map.dump(), "school.tmj");
  EXPECT_FALSE(result.ok());
  // Compares whole messages, not fragments, and their order: the map's own property, then objects
  // as they stand in the file, then the count, which can be known only after all objects are read.
  EXPECT_EQ(result.errors, (std::vector<std::string>{
                               "school.tmj: the map: unknown property \"fog\" (a map has "
                               "originX, originZ, fogStart, fogEnd)",
                               "school.tmj: object 2 \"Classroom\" (Floor): is a point, expected "
                               "a rectangle",
                               "school.tmj: object 26 \"\" (Pickupp): unknown type \"Pickupp\"",
                               "school.tmj: 6 Notebook objects, expected exactly 7",
                           }));
}

// Adds 100 objects of an unknown type, with ids 100 to 199, each good for one error. The list must
// stop at 50 entries, the last of which says how many faults were left out.
TEST(MapFaultsTest, AFloodOfFaultsIsCutShortAndCounted) {
  json map = test::GoodMap();
  for (int i = 0; i < 100; ++i)
    AddPoint(map, 100 + i, "Ghost", 480, 400);
  const MapResult result = ParseMap(map.dump(), "school.tmj");
  // Stops the test on a wrong size, since the lines below index up to 49.
  ASSERT_EQ(result.errors.size(), 50u);
  EXPECT_EQ(result.errors[0], "school.tmj: object 100 \"\" (Ghost): unknown type \"Ghost\"");
  EXPECT_EQ(result.errors[48], "school.tmj: object 148 \"\" (Ghost): unknown type \"Ghost\"");
  // Entries 0 to 48 name 49 faults, so 100 - 49 = 51 remain. This line takes the fiftieth place
  // itself and is not counted as a fault.
  EXPECT_EQ(result.errors[49], "school.tmj: and 51 more faults");
}

// The added markers alone make 10000, and the objects already in the good map carry the total over
// the limit. Marker is a known type and the ids do not repeat, so the number of objects is the
// only fault, and it must give one error instead of a flood.
TEST(MapFaultsTest, TooManyObjectsIsOneFault) {
  json map = test::GoodMap();
  for (int i = 0; i < 10000; ++i)
    AddPoint(map, 100 + i, "Marker", 480, 400);
  const MapResult result = ParseMap(map.dump(), "school.tmj");
  EXPECT_EQ(
      result.errors,
      (std::vector<std::string>{"school.tmj: more than 10000 objects: a school needs far fewer"}));
}

}  // namespace
}  // namespace orbel::map
